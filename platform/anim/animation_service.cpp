/*
 * Ticks a world's animators once per animation phase with the clock's frame delta. The constructor
 * hooks the phase and the destructor unhooks it. Each animator carries its own index in the list,
 * so Remove needs no search, and a removal during a step leaves a null hole for Step to clear at
 * the end.
 */
#include "platform/anim/animation_service.h"

#include "platform/anim/animator.h"
#include "platform/engine/world.h"

#include <algorithm>

namespace engine {

AnimationService& AnimationService::Of(World& world) {
    if (AnimationService* s = world.GetService<AnimationService>()) return *s;
    return world.AddService(std::make_unique<AnimationService>(world));
}

AnimationService::AnimationService(World& world) : world_(world) {
    callback_ = world.AddPhaseCallback(FramePhase::Animation,
                                       [this](World& w) { Step(w.GetClock().deltaTime); });
}

AnimationService::~AnimationService() {
    world_.RemovePhaseCallback(callback_);
}

void AnimationService::Add(Animator& animator) {
    if (animator.serviceIndex_ >= 0) return;
    animator.serviceIndex_ = int(animators_.size());
    animators_.push_back(&animator);
}

void AnimationService::Remove(Animator& animator) {
    const int i = animator.serviceIndex_;
    // An index whose slot holds some other animator is ignored.
    if (i < 0 || size_t(i) >= animators_.size() || animators_[size_t(i)] != &animator) return;
    animator.serviceIndex_ = -1;
    // Step walks the list by index, so moving the last entry into a slot already passed would skip
    // its tick.
    if (stepping_) {
        animators_[size_t(i)] = nullptr;  // taken out once the step ends
        ++holes_;
        return;
    }
    animators_[size_t(i)] = animators_.back();
    if (animators_[size_t(i)]) animators_[size_t(i)]->serviceIndex_ = i;
    animators_.pop_back();
}

void AnimationService::Step(float dt) {
    stepping_ = true;
    // Animators enabled by an event in this step start on the next one.
    const size_t n = animators_.size();
    for (size_t i = 0; i < n; ++i) {
        if (Animator* a = animators_[i]) a->Tick(dt);
    }
    stepping_ = false;
    if (holes_ == 0) return;
    // Closing the holes keeps the order but shifts what follows, hence the renumbering: in [A,
    // null, C], C goes from index 2 to 1.
    animators_.erase(std::remove(animators_.begin(), animators_.end(), nullptr), animators_.end());
    for (size_t i = 0; i < animators_.size(); ++i) animators_[i]->serviceIndex_ = int(i);
    holes_ = 0;
}

}  // namespace engine
