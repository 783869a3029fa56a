/*
 * Moves a key axis toward its target at a fixed rate and rescales stick values beyond a dead zone.
 * Nothing is stored here, so the caller keeps the smoothed value between frames.
 */
#include "platform/input/axis.hpp"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

float MoveTowards(float current, float target, float maxStep) {
    if (std::abs(target - current) <= maxStep) return target;
    return current + (target > current ? maxStep : -maxStep);
}

}  // namespace

float SmoothAxis(float current, float target, float deltaTime, const AxisSettings& settings) {
    deltaTime = std::max(deltaTime, 0.0f);
    if (target == 0.0f) return MoveTowards(current, 0.0f, settings.gravity * deltaTime);
    if (settings.snap && current * target < 0.0f) current = 0.0f;
    return MoveTowards(current, target, settings.sensitivity * deltaTime);
}

float ApplyDeadZone(float value, float deadZone) {
    value = std::clamp(value, -1.0f, 1.0f);
    // The 0.99 cap keeps the divisor below from reaching 0.
    deadZone = std::clamp(deadZone, 0.0f, 0.99f);
    const float magnitude = std::abs(value);
    if (magnitude <= deadZone) return 0.0f;
    // With a dead zone of 0.2, -0.6 gives (0.6 - 0.2) / 0.8 = 0.5, then -0.5.
    return std::copysign((magnitude - deadZone) / (1.0f - deadZone), value);
}

}  // namespace engine
