/*
 * Two components that steer the Animator of their object by frame time. The cycler sends it state
 * names on a timer; the other moves its targets in Update and passes their positions on in the IK
 * callback. Both name animator_ as a Sibling in Describe and skip their animator calls while it is
 * null.
 */
#include "platform/anim/demo_components.h"

#include "platform/anim/animator.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/time.h"

#include <algorithm>
#include <cmath>

namespace engine {

void AnimStateCycler::Describe(TypeBuilder<AnimStateCycler>& t) {
    t.Name("Anim.StateCycler")
        .Field("states", &AnimStateCycler::states)
        .Field("period", &AnimStateCycler::period)
        .Range(0.05, 3600)
        .Field("fade", &AnimStateCycler::fade)
        .Range(0, 60)
        .Field("layer", &AnimStateCycler::layer)
        .Range(0, 31)
        .Sibling(&AnimStateCycler::animator_);
}

void AnimStateCycler::Start() {
    if (states.empty()) return;
    if (animator_) animator_->Play(states[0], layer, 0);
}

void AnimStateCycler::Update() {
    if (states.size() < 2) return;
    elapsed_ += Time::DeltaTime();
    if (elapsed_ < period || !animator_) return;
    // The time beyond the period is dropped, so a state lasts up to a frame longer than `period`.
    elapsed_ = 0;
    // Wrapping before use keeps the index valid even if `states` has shrunk. Start played state 0
    // and next_ begins at 1, so three states run 1, 2, 0, 1.
    next_ %= states.size();
    animator_->CrossFadeInFixedTime(states[next_], fade, layer);
    ++next_;
}

void IKReachDemo::Describe(TypeBuilder<IKReachDemo>& t) {
    t.Name("Anim.IKReach")
        .Field("leftTarget", &IKReachDemo::leftTarget)
        .Field("rightTarget", &IKReachDemo::rightTarget)
        .Field("radius", &IKReachDemo::radius)
        .Range(0, 10)
        .Field("turnsPerSecond", &IKReachDemo::turnsPerSecond)
        .Field("weight", &IKReachDemo::weight)
        .Range(0, 1)
        .Sibling(&IKReachDemo::animator_);
}

// The places where the targets stand now become the circle centres. Update sets positions from
// these, so moving a target elsewhere later does not last.
void IKReachDemo::Start() {
    if (leftTarget) leftCentre_ = leftTarget->Transform().Position();
    if (rightTarget) rightCentre_ = rightTarget->Transform().Position();
}

void IKReachDemo::Update() {
    angle_ += Time::DeltaTime() * turnsPerSecond * glm::two_pi<float>();
    const engine::Transform& self = Transform();
    // The targets circle in the character's front plane, opposite each other.
    const glm::vec3 offset = self.Right() * std::cos(angle_) + self.Up() * std::sin(angle_);
    if (leftTarget) leftTarget->Transform().SetPosition(leftCentre_ + radius * offset);
    if (rightTarget) rightTarget->Transform().SetPosition(rightCentre_ - radius * offset);
}

// The layer number is ignored: each call sets the same goals.
void IKReachDemo::OnAnimatorIK(int) {
    Animator* a = animator_;
    if (!a) return;
    const float w = weight;
    if (leftTarget) {
        a->SetIKPosition(AvatarIKGoal::LeftHand, leftTarget->Transform().Position());
        a->SetIKPositionWeight(AvatarIKGoal::LeftHand, w);
    }
    if (rightTarget) {
        a->SetIKPosition(AvatarIKGoal::RightHand, rightTarget->Transform().Position());
        a->SetIKPositionWeight(AvatarIKGoal::RightHand, w);
    }
}

}  // namespace engine
