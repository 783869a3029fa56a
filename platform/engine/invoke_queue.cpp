/*
 * Holds delayed method calls in one flat vector and makes those that have come due in RunDue.
 * Cancelled and finished entries are only marked dead, and RunDue squeezes them out after its
 * loop, so a method may cancel calls while the loop runs. An owner's invokeCount_ equals its live
 * entries, which lets Cancel and Pending skip the scan at zero.
 */
#include "platform/engine/invoke_queue.h"

#include "platform/engine/hook_lists.h"
#include "platform/engine/log.h"

namespace engine::detail {

void InvokeQueue::Add(Component& owner, const MethodInfo& method, float delay, float rate,
                      bool repeating) {
    entries_.push_back({&owner, &method, clock_.time + delay, rate, repeating, true});
    ++owner.invokeCount_;
}

void InvokeQueue::Cancel(Component& owner, uint64_t hash) {
    if (owner.invokeCount_ == 0) return;
    for (Entry& e : entries_) {
        if (e.alive && e.owner == &owner && (hash == 0 || e.method->hash == hash)) {
            e.alive = false;
            --owner.invokeCount_;
            holes_ = true;
        }
    }
}

bool InvokeQueue::Pending(const Component& owner, uint64_t hash) const {
    if (owner.invokeCount_ == 0) return false;
    for (const Entry& e : entries_) {
        if (e.alive && e.owner == &owner && (hash == 0 || e.method->hash == hash)) return true;
    }
    return false;
}

void InvokeQueue::RunDue() {
    const double now = clock_.time + kTimeEpsilon;
    // Calls queued by the methods run below land past n and wait for the next RunDue.
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        Entry& e = entries_[i];
        if (!e.alive || e.due > now) continue;
        Component* owner = e.owner;
        const MethodInfo* method = e.method;
        if (e.repeating) {
            // At most once a frame; a rate of 0 means every frame that time moves on.
            const double step = e.rate > 0 ? e.rate : 2 * kTimeEpsilon;
            e.due += step;
            // With rate 0.5, due 1.0 and time 2.0, the next due would be 1.5, already past, so it
            // becomes 2.5.
            if (e.due <= now) e.due = clock_.time + step;  // no catch-up bursts
        } else {
            // Marked dead before the call, so this entry no longer counts as pending while its
            // method runs.
            e.alive = false;
            --owner->invokeCount_;
            holes_ = true;
        }
        // The call may add entries: `e` must not be used after it.
        GuardHook(*owner, method->name,
                  [&] { method->Call(owner->ReflectedSelf(), owner, MessageArg()); });
    }
    if (holes_) Compact();
}

void InvokeQueue::Compact() {
    holes_ = false;
    size_t out = 0;
    for (const Entry& e : entries_) {
        if (e.alive) entries_[out++] = e;
    }
    entries_.resize(out);
}

void InvokeQueue::Clear() {
    for (Entry& e : entries_) {
        if (e.alive) --e.owner->invokeCount_;
    }
    entries_.clear();
    holes_ = false;
}

}  // namespace engine::detail
