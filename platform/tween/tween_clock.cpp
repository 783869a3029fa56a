/*
 * Turns frame times into progress through a delay and a number of plays. Advance spends the delay
 * first and gives the rest of that frame to the first play, then wraps the elapsed time at the end
 * of each play. It keeps its place between calls in the remaining delay, the elapsed time and the
 * count of completed plays.
 */
#include "platform/tween/tween_clock.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

TweenClock::TweenClock(float duration) : duration_(std::max(0.0f, duration)) {}

void TweenClock::SetLoops(int loops) {
    // Any negative count means endless, and 0 becomes 1.
    loops_ = loops < 0 ? -1 : std::max(1, loops);
}

void TweenClock::SetDelay(float seconds) {
    delay_ = std::max(0.0f, seconds);
}

ClockStep TweenClock::Advance(float dt) {
    ClockStep step;
    dt = std::max(0.0f, dt);
    if (delay_ > 0.0f) {
        // With 0.5 s of delay left and a frame of 0.7 s, the play gets 0.2 s.
        const float used = std::min(delay_, dt);
        delay_ -= used;
        dt -= used;
        if (delay_ > 0.0f) return step;
    }
    step.running = true;
    step.started = !started_;
    started_ = true;

    const bool endless = loops_ < 0;
    if (duration_ <= 0.0f) {
        // A zero-length play ends at once; an endless one sits at its end value.
        step.progress = 1.0f;
        step.finished = !endless;
        if (step.finished) completedLoops_ = loops_;
        return step;
    }

    elapsed_ += dt;
    if (elapsed_ < duration_) {
        step.progress = elapsed_ / duration_;
        return step;
    }
    // Whole plays that fit into the elapsed time; a long frame may pass several at once.
    const float whole = std::floor(elapsed_ / duration_);
    const int remaining = endless ? -1 : loops_ - completedLoops_;
    // At duration 0.5 and elapsed 1.2, two plays fit. Two loops finish here; three carry on with
    // 0.2 s, progress 0.4.
    if (!endless && whole >= static_cast<float>(remaining)) {
        completedLoops_ = loops_;
        step.finished = true;
        step.progress = 1.0f;
        return step;
    }
    const double loopsSoFar = static_cast<double>(completedLoops_) + whole;
    // Capped so that an endless tween cannot overflow the counter.
    completedLoops_ =
        static_cast<int>(std::min(loopsSoFar, double(std::numeric_limits<int>::max())));
    elapsed_ -= whole * duration_;
    step.restarted = true;
    step.progress = elapsed_ / duration_;
    return step;
}

}  // namespace engine
