/*
 * Picks a child camera for the animator's current state and shows it, blended, as the output of
 * the whole group. UpdateCamera asks PickChild for the child, hands it to the mixer and copies the
 * mixer's output into state_, which others read through State(). The group updates after the plain
 * cameras, so those have already moved this frame. A child is newly chosen only while its Group()
 * is this one, which OnEnable and OnDisable arrange.
 */
#include "platform/vcam/state_driven_camera.h"

#include "platform/engine/log.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/world.h"
#include "platform/vcam/vcam_service.h"

namespace engine {

void StateCameraInstruction::Describe(TypeBuilder<StateCameraInstruction>& t) {
    t.Name("StateCameraInstruction")
        .Field("state", &StateCameraInstruction::state)
        .Field("camera", &StateCameraInstruction::camera)
        .Field("activateAfter", &StateCameraInstruction::activateAfter)
        .Range(0, 60);
}

// The handle and the raw pointer are set together: PickChild relies on the handle to tell whether
// the pointer still holds.
void StateDrivenCamera::SetAnimatedTarget(Component* animator) {
    const auto* source = dynamic_cast<const AnimatorStateSource*>(animator);
    if (animator && !source)
        Log::Warn("{}: StateDrivenCamera: {} on {} has no animator states to follow",
                  Object().Name(), animator->Type().Name(), animator->Object().Name());
    animatedTarget_ = source ? animator : nullptr;
    animator_ = source;
}

VirtualCameraBase* StateDrivenCamera::PickChild(float dt) {
    const StateCameraInstruction* match = nullptr;
    if (animator_ && animatedTarget_) {
        const std::string_view state = animator_->CurrentStateName(layer);
        for (const StateCameraInstruction& i : instructions) {
            VirtualCamera* camera = i.camera.Get();
            if (i.state == state && camera && camera->IsActiveAndEnabled() &&
                camera->Group() == this) {
                match = &i;
                break;
            }
        }
    }
    // A state must hold for its instruction's wait before its camera goes live.
    if (match != pending_)
        pending_ = match, pendingFor_ = 0;
    else
        pendingFor_ += dt;
    // With activateAfter 0.5 and frames of 0.1 s, the frame that first sees the state counts 0 and
    // the fifth after it reaches about 0.5; the small margin absorbs rounding in that sum. A wait
    // of 0 passes at once.
    if (match && pendingFor_ + 1e-6f >= match->activateAfter) return match->camera.Get();
    // The current child stays while the wait runs; with none live yet, the default below is used
    // meanwhile.
    if (match && mixer_.Live()) return mixer_.Live();
    VirtualCamera* fallback = defaultCamera.Get();
    if (fallback && fallback->IsActiveAndEnabled() && fallback->Group() == this) return fallback;
    return VcamService::Of(GetWorld()).HighestPriority(this);
}

// Cameras enabled below the group before it take it as their group now, and leave it with it.
void StateDrivenCamera::OnEnable() {
    VirtualCameraBase::OnEnable();
    childScratch_.clear();
    Object().GetComponentsInChildren(childScratch_, true);
    // Without the check the group would become its own child, and a search for cameras with no
    // group would pass it over.
    for (VirtualCameraBase* c : childScratch_)
        if (c != this) c->SetGroup(this);
}

void StateDrivenCamera::OnDisable() {
    VirtualCameraBase::OnDisable();
    childScratch_.clear();
    Object().GetComponentsInChildren(childScratch_, true);
    for (VirtualCameraBase* c : childScratch_)
        if (c != this && c->Group() == this) c->SetGroup(nullptr);
}

void StateDrivenCamera::UpdateCamera(float dt) {
    mixer_.Update(PickChild(dt), dt,
                  [this](const VirtualCameraBase* from, const VirtualCameraBase& to) {
                      // The earlier child may no longer exist, so from can be null; entries with *
                      // as their from still match then.
                      return FindBlend(customBlends, from ? from->Object().Name() : "",
                                       to.Object().Name(), defaultBlend);
                  });
    state_ = mixer_.Output();
    previousValid_ = true;
}

void StateDrivenCamera::Describe(TypeBuilder<StateDrivenCamera>& t) {
    t.Name("StateDrivenCamera")
        .UpdateOrder(kCameraGroupUpdateOrder)
        .Base<VirtualCameraBase>()
        .Field("instructions", &StateDrivenCamera::instructions)
        .Field("defaultCamera", &StateDrivenCamera::defaultCamera)
        .Field("layer", &StateDrivenCamera::layer)
        .Range(0, 31)
        .Field("defaultBlend", &StateDrivenCamera::defaultBlend)
        .Field("customBlends", &StateDrivenCamera::customBlends);
}

}  // namespace engine
