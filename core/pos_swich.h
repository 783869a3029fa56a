#pragma once

#include "platform/engine/math.h"
#include "platform/tween/tween.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace Tools {

/// Turns scene objects to face a point or another object about the vertical axis only.
class PosSwich {
  public:
    /// Sets `obj`'s rotation to (0, yaw, 0), the yaw that faces `point`; immediate.
    static void RotationAt(engine::SceneObject* obj, const glm::vec3& point);
    /// The same, facing `target`'s position.
    static void RotationAt(engine::SceneObject* obj, engine::SceneObject* target);

    /// Tweens `obj`'s rotation to (0, yaw, 0) facing `target` over `time` seconds of scaled
    /// game time with a linear ease; returns the tween (empty when either object is missing).
    static engine::Tween RotationAt(engine::SceneObject* obj, engine::SceneObject* target,
                                    float time);

    /// The yaw in degrees, 0 <= yaw < 360 (0 along +Z, 90 along +X), that turns `from` to
    /// face `point`; `from`'s own heading when the point is straight above, below or at it.
    static float FacingYaw(const engine::Transform& from, const glm::vec3& point);
    /// The yaw of a direction's horizontal part, or `fallback` when it has none.
    static float YawOf(const glm::vec3& direction, float fallback);
};

}  // namespace Tools
