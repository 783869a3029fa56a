#include "core/pos_swich.h"

#include <cmath>

#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

namespace Tools {

namespace {
// Below this squared horizontal length a direction counts as straight up or down.
constexpr float kVerticalEpsilon = 1e-10f;
}  // namespace

float PosSwich::YawOf(const glm::vec3& direction, float fallback) {
    if (direction.x * direction.x + direction.z * direction.z <= kVerticalEpsilon) {
        return fallback;
    }
    float yaw = glm::degrees(std::atan2(direction.x, direction.z));
    if (yaw < 0.0f) yaw += 360.0f;
    return yaw >= 360.0f ? 0.0f : yaw;
}

float PosSwich::FacingYaw(const engine::Transform& from, const glm::vec3& point) {
    const float heading = YawOf(from.Forward(), 0.0f);
    return YawOf(point - from.Position(), heading);
}

void PosSwich::RotationAt(engine::SceneObject* obj, const glm::vec3& point) {
    if (!obj) return;
    auto& transform = obj->Transform();
    transform.SetEulerAngles({0.0f, FacingYaw(transform, point), 0.0f});
}

void PosSwich::RotationAt(engine::SceneObject* obj, engine::SceneObject* target) {
    if (!target) return;
    RotationAt(obj, target->Transform().Position());
}

engine::Tween PosSwich::RotationAt(engine::SceneObject* obj, engine::SceneObject* target,
                                   float time) {
    if (!obj || !target) return {};
    // The facing yaw is computed without turning the object; the tween does the turning.
    const float yaw = FacingYaw(obj->Transform(), target->Transform().Position());
    return engine::Tween::Rotate(*obj, glm::vec3{0.0f, yaw, 0.0f}, time)
        .SetEase(engine::Ease::Linear);
}

}  // namespace Tools
