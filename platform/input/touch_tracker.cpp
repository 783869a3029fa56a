/*
 * Keeps one list of touches per frame, fed by raw down, move and up reports. A report is matched
 * to its touch by source through Find, and a touch and its slot sit at the same index in two
 * vectors, so additions and removals must hit both. BeginFrame has to run before a frame's
 * reports: it sets the position that deltas are measured from and shows endings held back from the
 * frame before. Lifted or canceled touches stay listed until a later BeginFrame, though reports no
 * longer reach them.
 */
#include "platform/input/touch_tracker.hpp"

namespace engine {

TouchTracker::TouchTracker() {
    touches_.reserve(16);
    slots_.reserve(16);
}

void TouchTracker::BeginFrame() {
    std::size_t kept = 0;
    // Survivors slide down to index kept, which never passes i, so nothing unread is overwritten
    // and the touches keep their order.
    for (std::size_t i = 0; i < touches_.size(); ++i) {
        Touch& touch = touches_[i];
        Slot& slot = slots_[i];
        const bool finished =
            touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
        if (finished && !slot.endPending) continue;
        if (slot.endPending) {
            touch.phase = slot.endPhase;
            slot.endPending = false;
        } else {
            touch.phase = TouchPhase::Stationary;
        }
        touch.deltaPosition = glm::vec2(0.0f);
        slot.frameStart = touch.position;
        touches_[kept] = touch;
        slots_[kept] = slot;
        ++kept;
    }
    touches_.resize(kept);
    slots_.resize(kept);
}

void TouchTracker::Down(const TouchSource& source, glm::vec2 position) {
    if (Find(source) >= 0) {  // a second down without an up: keep the touch, follow it
        Move(source, position);
        return;
    }
    Touch touch;
    touch.fingerId = FreeFingerId();
    touch.position = position;
    touch.phase = TouchPhase::Began;
    touch.isMouse = source.kind == TouchSource::Kind::Mouse;
    touches_.push_back(touch);
    Slot slot;
    slot.source = source;
    slot.frameStart = position;
    slots_.push_back(slot);
}

void TouchTracker::Move(const TouchSource& source, glm::vec2 position) {
    const int i = Find(source);
    if (i < 0) return;
    Touch& touch = touches_[i];
    if (touch.position == position) return;
    touch.position = position;
    // A touch that began this frame reports Began; its movement so far is part of the start.
    if (touch.phase == TouchPhase::Began) {
        slots_[i].frameStart = position;
        return;
    }
    touch.phase = TouchPhase::Moved;
    // Measured from the frame's start, not from the last report: starting at 10, moves to 12 and
    // then 15 give 5, not 3.
    touch.deltaPosition = position - slots_[i].frameStart;
}

void TouchTracker::Up(const TouchSource& source, glm::vec2 position) {
    const int i = Find(source);
    if (i < 0) return;
    Move(source, position);
    Finish(i, TouchPhase::Ended);
}

void TouchTracker::Cancel(const TouchSource& source) {
    const int i = Find(source);
    if (i >= 0) Finish(i, TouchPhase::Canceled);
}

void TouchTracker::CancelAll() {
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].live) Finish(static_cast<int>(i), TouchPhase::Canceled);
    }
}

bool TouchTracker::IsDown(const TouchSource& source) const {
    return Find(source) >= 0;
}

void TouchTracker::Finish(int i, TouchPhase phase) {
    Slot& slot = slots_[i];
    slot.live = false;
    // Keep Began visible for this frame so a quick tap is never lost.
    if (touches_[i].phase == TouchPhase::Began) {
        slot.endPending = true;
        slot.endPhase = phase;
    } else {
        touches_[i].phase = phase;
    }
}

int TouchTracker::Find(const TouchSource& source) const {
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].live && slots_[i].source == source) return static_cast<int>(i);
    }
    return -1;
}

int TouchTracker::FreeFingerId() const {
    // Ended touches that are still listed count as used, so an id does not appear twice in one
    // frame; with 0 and 2 taken the result is 1.
    for (int id = 0;; ++id) {
        bool used = false;
        for (const Touch& t : touches_) used = used || t.fingerId == id;
        if (!used) return id;
    }
}

}  // namespace engine
