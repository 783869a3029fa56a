/*
 * Enters a camera in the world's service while it is enabled, finds the group that picks it, and
 * runs its update in the late pass with the frame's time.
 */
#include "platform/vcam/virtual_camera_base.h"

#include "platform/engine/scene_object.h"
#include "platform/engine/world.h"
#include "platform/vcam/state_driven_camera.h"
#include "platform/vcam/vcam_service.h"

namespace engine {

void VirtualCameraBase::OnEnable() {
    // A camera below an enabled state-driven group is that group's to pick.
    group_ = nullptr;
    // The nearest enabled group wins, and disabled ones are passed over; starting at the parent
    // keeps a group from finding itself.
    for (const SceneObject* o = Object().Parent(); o && !group_; o = o->Parent()) {
        StateDrivenCamera* group = o->GetComponent<StateDrivenCamera>();
        if (group && group->Enabled()) group_ = group;
    }
    previousValid_ = false;
    VcamService& service = VcamService::Of(GetWorld());
    activationStamp_ = service.NextStamp();
    service.Add(this);
}

void VirtualCameraBase::LateUpdate() {
    UpdateCamera(GetWorld().GetClock().deltaTime);
}

void VirtualCameraBase::OnDisable() {
    VcamService::Of(GetWorld()).Remove(this);
}

}  // namespace engine
