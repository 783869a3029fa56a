#include "platform/render/view_setup.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

glm::mat4 CameraViewMatrix(const glm::vec3& position, const glm::quat& rotation) {
    const glm::mat4 world = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation);
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(world);
}

ViewData MakePerspectiveView(const glm::vec3& position, const glm::quat& rotation,
                             float fieldOfView, float nearClip, float farClip,
                             glm::ivec4 viewport) {
    ViewData v;
    v.eye = position;
    v.forward = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    v.nearClip = std::max(nearClip, 1e-4f);
    v.farClip = std::max(farClip, v.nearClip + 1e-3f);
    v.fieldOfView = std::clamp(fieldOfView, 0.01f, 179.0f);
    v.viewport = viewport;
    v.aspect = viewport.w > 0 ? float(viewport.z) / float(viewport.w) : 1.0f;
    v.view = CameraViewMatrix(position, rotation);
    v.projection = glm::perspective(glm::radians(v.fieldOfView), v.aspect, v.nearClip, v.farClip);
    return v;
}

}  // namespace engine
