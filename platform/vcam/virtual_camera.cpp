/*
 * Moves a camera's own transform towards its follow and look-at targets and records the result in
 * state_ for the brain or a group to read. Position is settled before rotation, because the aim is
 * taken from where the camera now stands. Damping starts from the state shown last; the first
 * update after enabling or ForgetPreviousState goes straight to the target.
 */
#include "platform/vcam/virtual_camera.h"

#include <algorithm>

#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

namespace engine {

void DescribeEnum(EnumBuilder<FollowSpace>& e) {
    e.Name("FollowSpace").Value("World", FollowSpace::World).Value("Target", FollowSpace::Target);
}

void VirtualCamera::Awake() {
    state_ = {Transform().Position(), Transform().Rotation(), fieldOfView};
}

void VirtualCamera::UpdateCamera(float dt) {
    engine::Transform& self = Transform();
    const bool snap = !previousValid_;
    glm::vec3 position = self.Position();
    if (const SceneObject* target = follow.Get()) {
        const engine::Transform& t = target->Transform();
        const glm::vec3 offset =
            followSpace == FollowSpace::Target ? t.Rotation() * followOffset : followOffset;
        const glm::vec3 wanted = t.Position() + offset;
        // At 60 frames a second and damping 0.3, one frame closes about 23% of the gap.
        position =
            snap ? wanted : glm::mix(state_.position, wanted, DampFactor(positionDamping, dt));
        self.SetPosition(position);
    }
    glm::quat rotation = self.Rotation();
    if (const SceneObject* target = lookAt.Get()) {
        // LookAt writes the full turn into the transform so that it can be read back; the damped
        // turn replaces it below.
        self.LookAt(target->Transform().Position() + lookAtOffset);
        const glm::quat wanted = self.Rotation();
        rotation =
            snap ? wanted : glm::slerp(state_.rotation, wanted, DampFactor(rotationDamping, dt));
        self.SetRotation(rotation);
    }
    // Code can set the field past its described range: 200 is shown as 179.
    state_ = {position, rotation, std::clamp(fieldOfView, 1.0f, 179.0f)};
    previousValid_ = true;
}

void VirtualCamera::Describe(TypeBuilder<VirtualCamera>& t) {
    t.Name("VirtualCamera")
        .UpdateOrder(kCameraUpdateOrder)
        .Base<VirtualCameraBase>()
        .Field("follow", &VirtualCamera::follow)
        .Field("lookAt", &VirtualCamera::lookAt)
        .Field("followOffset", &VirtualCamera::followOffset)
        .Field("followSpace", &VirtualCamera::followSpace)
        .Field("lookAtOffset", &VirtualCamera::lookAtOffset)
        .Field("positionDamping", &VirtualCamera::positionDamping)
        .Range(0, 60)
        .Field("rotationDamping", &VirtualCamera::rotationDamping)
        .Range(0, 60)
        .Field("fieldOfView", &VirtualCamera::fieldOfView)
        .Range(1, 179);
}

}  // namespace engine
