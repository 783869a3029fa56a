#pragma once

namespace engine {

/// What one advance of a tween clock did.
struct ClockStep {
    bool running = false;    ///< past the delay: progress is meaningful this step
    bool started = false;    ///< first step past the delay (capture start values now)
    bool restarted = false;  ///< at least one loop wrapped to the start during this step
    bool finished = false;   ///< the last loop reached its end; progress is 1
    float progress = 0.0f;   ///< linear position in the current loop, 0..1
};

/// Timing of one tween: optional delay, then a duration played `loops` times (-1 = endless).
/// Knows nothing about time sources; the owner feeds it seconds.
class TweenClock {
  public:
    TweenClock() = default;
    /// A clock over `duration` seconds, played once.
    explicit TweenClock(float duration);

    /// Sets the number of plays: 1 or less plays once, -1 restarts from the start forever.
    void SetLoops(int loops);
    /// Seconds to wait before the first play.
    void SetDelay(float seconds);
    /// Moves the clock on by `dt` seconds (negative values count as 0).
    ClockStep Advance(float dt);

    /// Seconds of one play.
    float Duration() const { return duration_; }
    /// Number of plays, -1 for endless.
    int Loops() const { return loops_; }
    /// Plays completed so far.
    int CompletedLoops() const { return completedLoops_; }

  private:
    float duration_ = 0.0f;
    float delay_ = 0.0f;
    float elapsed_ = 0.0f;
    int loops_ = 1;
    int completedLoops_ = 0;
    bool started_ = false;
};

}  // namespace engine
