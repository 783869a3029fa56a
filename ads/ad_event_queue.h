#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

/// The two kinds of ads the bridge keeps.
enum class AdKind : std::uint8_t { Video, Interstitial };
/// What the ads SDK reported about one ad.
enum class AdStep : std::uint8_t { Loaded, Failed, Opening, Reward, Closed };
/// One report, as the bridge handles it on the main loop.
struct AdEvent {
    AdKind kind;
    AdStep step;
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
