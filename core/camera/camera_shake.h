#pragma once

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/math.h"
#include "platform/engine/type_builder.h"

namespace engine {
class Animator;
}

/// Shakes the camera it sits on: ShakeCamera (or the object message "ShakeCamera") sets the
/// trigger "CameraShakeTrigger" of the shake animator, whose clip moves the object
/// `shakePose`; after the camera brain has placed the camera each frame, that object's local
/// position and rotation are added to the camera's pose.
class CameraShake : public engine::Component {
  public:
    /// The camera's shake animator.
    engine::Handle<engine::Animator> CamerShakeAnimator;
    /// The object the shake clip moves (its local pose is the shake offset).
    engine::Handle<engine::SceneObject> shakePose;

    /// Starts the shake animation.
    void ShakeCamera();

    void LateUpdate() override;
    static void Describe(engine::TypeBuilder<CameraShake>& t);

  private:
    // The pose before and after the last offset: when nothing placed the camera since, the
    // offset is taken back before the next one, so shakes never add up.
    glm::vec3 basePosition_{0.0f};
    glm::quat baseRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 shakenPosition_{0.0f};
    glm::quat shakenRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    bool shaken_ = false;
};
