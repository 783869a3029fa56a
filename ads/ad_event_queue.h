#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

/// What the ads SDK reported, as the bridge handles it on the main loop.
enum class AdEvent : std::uint8_t {
    VideoLoaded,
    VideoFailed,
    VideoOpening,
    VideoReward,
    VideoClosed,
    InterstitialLoaded,
    InterstitialFailed,
    InterstitialOpening,
    InterstitialClosed,
};

/// Carries ad events from the SDK's thread to the main loop, in the order they were raised.
class AdEventQueue {
  public:
    /// Adds an event (any thread).
    void Push(AdEvent event) {
        std::lock_guard lock(mutex_);
        pending_.push_back(event);
    }
    /// Moves every pending event into `out`, which is cleared first (main loop). Swapping keeps
    /// both buffers' capacity, so a steady flow allocates nothing.
    void Drain(std::vector<AdEvent>& out) {
        out.clear();
        std::lock_guard lock(mutex_);
        out.swap(pending_);
    }

  private:
    std::mutex mutex_;
    std::vector<AdEvent> pending_;
};
