#include "platform/render/shadow_fit.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {
namespace {

// Casters this far behind the visible slice (towards the light) still cast into it.
constexpr float kCasterReach = 60.0f;

}  // namespace

ShadowVolume FitShadowVolume(const ViewData& view, const DirectionalLightData& light, int mapSize) {
    // Bounding sphere of the view frustum from the near plane to the shadow distance.
    const float farDist = std::clamp(light.shadowDistance, view.nearClip + 0.01f, view.farClip);
    const float tanHalf = glm::tan(glm::radians(view.fieldOfView) * 0.5f);
    const glm::vec3 fwd = glm::normalize(view.forward);
    const float farHalfH = farDist * tanHalf, farHalfW = farHalfH * view.aspect;
    // The centre along the axis that minimises the radius over near and far corners.
    const float farCorner2 = farHalfH * farHalfH + farHalfW * farHalfW;
    const float nearHalfH = view.nearClip * tanHalf, nearHalfW = nearHalfH * view.aspect;
    const float nearCorner2 = nearHalfH * nearHalfH + nearHalfW * nearHalfW;
    float t = (farDist * farDist + farCorner2 - view.nearClip * view.nearClip - nearCorner2) /
              (2.0f * (farDist - view.nearClip));
    t = std::clamp(t, view.nearClip, farDist);
    const float radius = glm::sqrt(std::max((farDist - t) * (farDist - t) + farCorner2, 1e-4f));
    glm::vec3 center = view.eye + fwd * t;

    const glm::vec3 dir = glm::normalize(light.direction);
    const glm::vec3 up = glm::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);

    // Snap the centre to the texel grid of the light's axes.
    glm::mat4 axes = glm::lookAt(glm::vec3(0.0f), dir, up);
    const float texel = 2.0f * radius / float(mapSize);
    glm::vec3 ls = glm::vec3(axes * glm::vec4(center, 1.0f));
    ls.x = glm::floor(ls.x / texel) * texel;
    ls.y = glm::floor(ls.y / texel) * texel;
    center = glm::vec3(glm::inverse(axes) * glm::vec4(ls, 1.0f));

    const glm::vec3 lightEye = center - dir * (radius + kCasterReach);
    const glm::mat4 lightView = glm::lookAt(lightEye, center, up);
    const glm::mat4 projection =
        glm::ortho(-radius, radius, -radius, radius, 0.0f, 2.0f * radius + kCasterReach);
    ShadowVolume v;
    v.viewProjection = projection * lightView;
    v.frustum = Frustum::FromMatrix(v.viewProjection);
    return v;
}

}  // namespace engine
