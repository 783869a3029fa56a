/*
 * Keeps a camera in orbit around its target. Drags change the stored pitch and yaw and turn the
 * camera at once; the late update then derives the rotation from those angles and the position
 * from that rotation, so a drag made earlier in the frame moves the camera in the same frame.
 * Without a live target the late update changes nothing.
 */
#include "core/camera/camera_follow.h"

#include <algorithm>

#include "core/camera/rig_view.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

namespace BaseMonoManager::CameraSpece {

namespace {
// Farther than this from its wanted place the camera catches up instead of snapping.
constexpr float kCatchUpDistance = 20.0f;
// The HP bar faces this far above the target's feet and stretches with its distance.
constexpr float kBarLookHeight = 1.0f;
constexpr float kBarScale = 10.0f;
constexpr float kBarDepthPerUnit = -95.0f;
}  // namespace

void CameraFollow::Start() {
    if (const engine::SceneObject* target = fllowTarget.Get()) {
        Transform().SetEulerAngles(target->Transform().EulerAngles() - slerpRotate);
    }
}

void CameraFollow::LateUpdate() {
    const engine::SceneObject* target = fllowTarget.Get();
    if (!target) return;
    engine::Transform& self = Transform();
    // The rotation is set first, because the wanted position below is found by turning the
    // backward offset with it.
    self.SetEulerAngles(slerpRotate + glm::vec3(rotateX, rotateY, 0.0f));
    const glm::vec3 targetPosition = target->Transform().Position();
    const glm::vec3 wanted = targetPosition + glm::vec3(0.0f, height, 0.0f) +
                             self.Rotation() * glm::vec3(0.0f, 0.0f, -distance);
    const float away = glm::distance(self.Position(), wanted);
    if (away > kCatchUpDistance) {
        // The fraction makes the step fllowTime units long whatever the gap: with fllowTime 2 and
        // a gap of 40 it is 0.05, so 2 units. The clamp keeps a large fllowTime from overshooting,
        // and the gap of more than 20 in this branch rules out a division by zero.
        self.SetPosition(
            glm::mix(self.Position(), wanted, std::clamp(fllowTime / away, 0.0f, 1.0f)));
        enterShowTime_ = false;
    } else {
        self.SetPosition(wanted);
    }
    // The bar is a child and moves with the camera, so it is turned and scaled only after the
    // camera has its new place. At 2 units from the target its depth scale is -190.
    if (engine::Transform* bar = self.Find("BloodFile")) {
        bar->LookAt(targetPosition + glm::vec3(0.0f, kBarLookHeight, 0.0f));
        bar->SetLocalScale({kBarScale, kBarScale,
                            kBarDepthPerUnit * glm::distance(bar->Position(), targetPosition)});
    }
}

void CameraFollow::OnDisable() {
    enterShowTime_ = true;
}

void CameraFollow::CameraRotate(glm::vec2 d) {
    // The follow camera has no laser of its own: the drag is never slowed.
    CameraRig::Drag(rotateX, rotateY, rotateXmin, d, float(blockY), false, isFly);
    Transform().SetEulerAngles(slerpRotate + glm::vec3(rotateX, rotateY, 0.0f));
}

float CameraFollow::GetHorizontalAngle() const {
    const auto& children = Transform().Children();
    if (children.empty()) return 0.0f;
    return children.front()->Position().y - Transform().Position().y;
}

void CameraFollow::Describe(engine::TypeBuilder<CameraFollow>& t) {
    t.Name("BaseMonoManager.CameraSpece.CameraFollow");
    t.Field("fllowTarget", &CameraFollow::fllowTarget)
        .Field("fllowTime", &CameraFollow::fllowTime)
        .Field("distance", &CameraFollow::distance)
        .Field("height", &CameraFollow::height)
        .Field("slerpRotate", &CameraFollow::slerpRotate)
        .Field("rotateX", &CameraFollow::rotateX)
        .Field("rotateY", &CameraFollow::rotateY)
        .Field("rotateXmin", &CameraFollow::rotateXmin)
        .Field("rotateRange", &CameraFollow::rotateRange)
        .Field("viewRange", &CameraFollow::viewRange)
        .Field("blockY", &CameraFollow::blockY)
        .Field("isFly", &CameraFollow::isFly);
}

}  // namespace BaseMonoManager::CameraSpece
