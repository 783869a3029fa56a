#pragma once
// Game time of the current world. All scaled values stop at a time scale of 0.

#include <cstdint>

namespace engine {

namespace Time {
/// Seconds of scaled time that the current frame covers (the fixed step inside fixed steps).
float DeltaTime();
/// Seconds of real frame time, unaffected by the time scale.
float UnscaledDeltaTime();
/// The fixed physics step in seconds (0.02 by default).
float FixedDeltaTime();
/// Changes the fixed physics step (finite seconds > 0; other values are ignored with a warning).
void SetFixedDeltaTime(float seconds);
/// Scaled seconds since start-up (what timed waits and delayed calls run on).
float Time();
/// Unscaled seconds since start-up, summed from frame times.
float UnscaledTime();
/// Seconds since start-up on the frame clock, unaffected by the time scale.
float TimeSinceStartup();
/// The time scale: 1 normal, 0 frozen.
float TimeScale();
/// Sets the time scale (negative values become 0; NaN and infinities are ignored, warned).
void SetTimeScale(float scale);
/// Number of frames begun so far (1 during the first frame).
uint64_t FrameCount();
/// True while fixed steps run.
bool InFixedStep();
/// How far the frame has gone into the next fixed step, in [0, 1): what drawing blends by
/// between the last two fixed-step poses.
float FixedInterpolation();
}  // namespace Time

/// Scaled-time waits (routines, delayed calls, delayed destroys, fixed steps) end when the clock
/// is within this of their end, so that sums of frame times such as 60 x 1/60 reach a one-second
/// wait in the 60th frame.
inline constexpr double kTimeEpsilon = 1e-6;

/// The clock that a world keeps; Time:: reads the current world's clock.
struct Clock {
    double time = 0;              ///< scaled seconds
    double unscaledTime = 0;      ///< unscaled seconds
    double fixedTime = 0;         ///< scaled seconds covered by fixed steps
    float deltaTime = 0;          ///< scaled frame time
    float unscaledDeltaTime = 0;  ///< real frame time
    float fixedDeltaTime = 0.02f;
    float timeScale = 1.0f;
    float maximumDeltaTime = 1.0f / 3.0f;  ///< longer frames are cut to this
    uint64_t frameCount = 0;
    bool inFixedStep = false;
    /// Scaled time not yet covered by a fixed step, over the fixed step, in [0, 1); set after
    /// each frame's fixed steps.
    float fixedInterpolation = 0;

    /// See fixedInterpolation.
    float FixedInterpolation() const { return fixedInterpolation; }
};

}  // namespace engine
