/*
 * Keeps tweens in slots that are reused, with the record, callback, shake and held target of one
 * tween at the same index of four arrays. Begin fills a slot and hands out its index and
 * generation, which Find later checks. Step advances the clock of each live record, captures the
 * start value once, writes the eased value and calls Finish at the end. Finish frees the slot
 * before running the callback, so callbacks can call back into the manager.
 */
#include "platform/tween/tween_manager.h"

#include <memory>
#include <utility>

#include "platform/engine/world.h"

#include "platform/tween/tween.h"

namespace engine {

TweenManager::TweenManager() = default;

TweenManager::~TweenManager() = default;

TweenManager& TweenManager::Of(World& world) {
    if (TweenManager* manager = world.GetService<TweenManager>()) return *manager;
    TweenManager& manager = world.AddService(std::make_unique<TweenManager>());
    // Registered only when the service is made, so one world does not step its manager twice a
    // frame.
    world.AddPhaseCallback(FramePhase::Tweens, [&manager](World& w) {
        const Clock& clock = w.GetClock();
        manager.Step(clock.deltaTime, clock.unscaledDeltaTime);
    });
    return manager;
}

Tween TweenManager::Begin(TweenKind kind, Transform& target, float duration) {
    std::uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(records_.size());
        // The four arrays grow together so that a slot is a valid index into each.
        records_.emplace_back();
        callbacks_.emplace_back();
        shakes_.emplace_back();
        heldTargets_.emplace_back();
        // Freeing a slot during a step must never allocate.
        freeSlots_.reserve(records_.capacity());
    }
    TweenRecord& record = records_[slot];
    // The generation survives the reset, so handles to earlier tweens in this slot still fail to
    // match.
    const std::uint32_t generation = record.generation;
    record = TweenRecord{};
    record.generation = generation;
    record.target = Handle<Transform>(&target);
    record.clock = TweenClock(duration);
    record.kind = kind;
    record.alive = true;
    // Started from a callback inside a step: first moves on the next step.
    record.born = stepIndex_ + (stepping_ ? 1 : 0);
    ++activeCount_;
    return Tween(this, slot, generation);
}

// The pointer holds only until Begin grows the array.
TweenRecord* TweenManager::Find(std::uint32_t slot, std::uint32_t generation) {
    if (slot >= records_.size()) return nullptr;
    TweenRecord& record = records_[slot];
    return record.alive && record.generation == generation ? &record : nullptr;
}

const TweenRecord* TweenManager::Find(std::uint32_t slot, std::uint32_t generation) const {
    return const_cast<TweenManager*>(this)->Find(slot, generation);
}

void TweenManager::Finish(std::uint32_t slot, bool complete) {
    TweenRecord& record = records_[slot];
    record.alive = false;
    // A handle made with generation 1 stops matching once the record holds 2.
    ++record.generation;
    record.target.Reset();
    record.opacity = nullptr;
    record.colour = nullptr;
    heldTargets_[slot].reset();
    freeSlots_.push_back(slot);
    --activeCount_;
    // Moved to a local because the callback may begin a tween that grows the array or takes this
    // very slot.
    std::function<void()> callback = std::move(callbacks_[slot]);
    callbacks_[slot] = nullptr;
    // The record is free before the callback runs, so the callback may start or end tweens.
    if (complete && callback) callback();
}

void TweenManager::Step(float scaledDt, float unscaledDt) {
    ++stepIndex_;
    stepping_ = true;
    // Indexing rather than references: a completion callback may grow the array.
    for (std::uint32_t slot = 0; slot < records_.size(); ++slot) {
        TweenRecord& record = records_[slot];
        // A tween begun between steps 4 and 5 has born 4 and moves in step 5; one begun by a
        // callback during step 5 has born 6 and waits.
        if (!record.alive || record.born > stepIndex_) continue;
        Transform* target = record.target.Get();
        // Checked before the pause test, so a paused tween whose target has gone still frees its
        // slot.
        if (!target) {
            Finish(slot, false);
            continue;
        }
        if (record.paused) continue;
        const float dt = record.unscaled ? unscaledDt : scaledDt;
        const ClockStep step = record.clock.Advance(dt);
        if (!step.running) continue;
        if (step.started) CaptureTweenStart(record, *target);
        // Frozen time: nothing moves, and other code stays free to write the target.
        if (dt <= 0.0f && !step.started && !step.finished) continue;
        ApplyTween(record, *target, EaseValue(record.ease, step.progress), shakes_[slot]);
        // Nothing may use `record` after this, as the callback may have moved the array.
        if (step.finished) Finish(slot, true);
    }
    stepping_ = false;
}

void TweenManager::KillAll() {
    for (std::uint32_t slot = 0; slot < records_.size(); ++slot) {
        if (records_[slot].alive) Finish(slot, false);
    }
}

}  // namespace engine
