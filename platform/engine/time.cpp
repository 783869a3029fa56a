/*
 * Free functions that read and adjust the clock of the current world. The getters share one
 * lookup, which falls back to a default clock when no world is current, so reads work without a
 * world. The two setters write to the world's own clock instead, and with no world an accepted
 * value has no effect.
 */
#include "platform/engine/time.h"

#include "platform/engine/log.h"
#include "platform/engine/world.h"

#include <cmath>

namespace engine::Time {
namespace {
const Clock& Current() {
    static const Clock idle;
    World* w = World::Current();
    return w ? w->GetClock() : idle;
}
}  // namespace

float DeltaTime() {
    const Clock& c = Current();
    return c.inFixedStep ? c.fixedDeltaTime : c.deltaTime;
}
float UnscaledDeltaTime() {
    return Current().unscaledDeltaTime;
}
float FixedDeltaTime() {
    return Current().fixedDeltaTime;
}
void SetFixedDeltaTime(float seconds) {
    // Written as a negated comparison so that NaN, which compares false with everything, is
    // refused together with 0 and negatives.
    if (!(seconds > 0) || !std::isfinite(seconds)) {
        Log::Warn("fixed time step {} ignored: it must be a finite number above 0", seconds);
        return;
    }
    if (World* w = World::Current()) w->GetClock().fixedDeltaTime = seconds;
}
float Time() {
    const Clock& c = Current();
    return static_cast<float>(c.inFixedStep ? c.fixedTime : c.time);
}
float UnscaledTime() {
    return static_cast<float>(Current().unscaledTime);
}
float TimeSinceStartup() {
    return static_cast<float>(Current().unscaledTime);
}
float TimeScale() {
    return Current().timeScale;
}
void SetTimeScale(float scale) {
    if (!std::isfinite(scale)) {
        Log::Warn("time scale {} ignored: it must be a finite number", scale);
        return;
    }
    if (World* w = World::Current()) w->GetClock().timeScale = scale > 0 ? scale : 0;
}
uint64_t FrameCount() {
    return Current().frameCount;
}
bool InFixedStep() {
    return Current().inFixedStep;
}
float FixedInterpolation() {
    return Current().fixedInterpolation;
}

}  // namespace engine::Time
