#pragma once

#include <atomic>
#include <chrono>

namespace engine {

/// Seconds as seen by the local ad network; read from its worker thread, so thread-safe.
class AdClock {
  public:
    virtual ~AdClock() = default;
    /// The current time in seconds.
    virtual double Now() const = 0;
};

/// Wall-clock seconds since the clock was made.
class SteadyAdClock final : public AdClock {
  public:
    double Now() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }

  private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

/// A clock that moves only when told: the frame clock of a run, or a test's hand.
class ManualAdClock final : public AdClock {
  public:
    double Now() const override { return now_.load(std::memory_order_acquire); }
    /// Moves the clock to `seconds` (never backwards).
    void Set(double seconds) {
        if (seconds > now_.load(std::memory_order_relaxed))
            now_.store(seconds, std::memory_order_release);
    }
    /// Moves the clock forward by `seconds`.
    void Advance(double seconds) { Set(Now() + seconds); }

  private:
    std::atomic<double> now_{0.0};
};

}  // namespace engine
