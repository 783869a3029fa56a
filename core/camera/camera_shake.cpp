/*
 * Lays the shake clip's local pose over the camera's pose late in each frame. The trigger only
 * starts the animation; the late update first takes back an offset that still stands, then reads
 * the animated object and applies its new offset.
 */
#include "core/camera/camera_shake.h"

#include "platform/anim/animator.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/vcam/virtual_camera_base.h"

void CameraShake::ShakeCamera() {
    if (engine::Animator* animator = CamerShakeAnimator.Get()) {
        animator->SetTrigger("CameraShakeTrigger");
    }
}

void CameraShake::LateUpdate() {
    engine::Transform& self = Transform();
    if (shaken_ && self.Position() == shakenPosition_ && self.Rotation() == shakenRotation_) {
        self.SetPositionAndRotation(basePosition_, baseRotation_);
    }
    const engine::SceneObject* pose = shakePose.Get();
    shaken_ = false;
    if (!pose) return;
    const glm::vec3 offset = pose->Transform().LocalPosition();
    const glm::quat turn = pose->Transform().LocalRotation();
    if (offset == glm::vec3(0.0f) && turn == glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) return;
    basePosition_ = self.Position();
    baseRotation_ = self.Rotation();
    // The offset is turned by the base rotation, so it moves the camera along its own axes.
    self.SetPositionAndRotation(basePosition_ + baseRotation_ * offset, baseRotation_ * turn);
    // The pose is read back from the transform, so the exact comparison in the next frame is made
    // with the values the transform itself returns.
    shakenPosition_ = self.Position();
    shakenRotation_ = self.Rotation();
    shaken_ = true;
}

void CameraShake::Describe(engine::TypeBuilder<CameraShake>& t) {
    // After the camera brain, which places the camera anew each frame.
    t.Name("CameraShake").UpdateOrder(engine::kCameraBrainUpdateOrder + 1);
    t.Field("CamerShakeAnimator", &CameraShake::CamerShakeAnimator)
        .Required()
        .Field("shakePose", &CameraShake::shakePose)
        .Required();
    t.Method("ShakeCamera", &CameraShake::ShakeCamera);
}
