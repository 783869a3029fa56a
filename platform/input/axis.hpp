#pragma once

// How a named axis turns digital keys and analog sticks into a value in -1..1.

namespace engine {

// Tuning of one axis; the defaults match what players know from desktop and console games.
struct AxisSettings {
    float sensitivity = 3.0f;  // units per second the smoothed value moves toward a held key
    float gravity = 3.0f;      // units per second it falls back to 0 once keys are released
    bool snap = true;          // jump to 0 first when the opposite key is pressed
    float deadZone = 0.19f;    // stick values below this count as 0; the rest is rescaled
};

// Moves a smoothed key value one frame toward the raw key value (-1, 0 or 1).
float SmoothAxis(float current, float target, float deltaTime, const AxisSettings& settings);

// A stick value with the dead zone removed and the remaining range stretched back to -1..1.
float ApplyDeadZone(float value, float deadZone);

// Whichever of two values is further from 0 (a ties to a).
inline float Stronger(float a, float b) {
    return (b < 0 ? -b : b) > (a < 0 ? -a : a) ? b : a;
}

}  // namespace engine
