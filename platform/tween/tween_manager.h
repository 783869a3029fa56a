#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/tween/tween_record.h"

namespace engine {

class Tween;
class World;

/// Owns and steps every running tween. Records live in one flat array that is reused, so
/// stepping a frame allocates nothing.
class TweenManager {
  public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    /// The tweens of `world`; made on first use and then stepped by the world every frame in
    /// its tweens phase, on the world's scaled and unscaled frame time.
    static TweenManager& Of(World& world);

    /// Advances every tween by one frame: scaled seconds, and real seconds for tweens that
    /// ignore the time scale. Tweens started during this call first move on the next one.
    void Step(float scaledDt, float unscaledDt);
    /// Ends every tween without running its completion callback.
    void KillAll();
    /// Number of tweens that have not ended (paused ones included).
    int ActiveCount() const { return activeCount_; }

  private:
    friend class Tween;

    /// Takes a record for a new tween of `kind` on `target`, lasting `duration` seconds.
    Tween Begin(TweenKind kind, Transform& target, float duration);
    /// The record a handle points at, or null once that tween has ended.
    TweenRecord* Find(std::uint32_t slot, std::uint32_t generation);
    const TweenRecord* Find(std::uint32_t slot, std::uint32_t generation) const;
    /// Ends the tween in `slot`; its callback, when `complete`, runs after the record is free.
    void Finish(std::uint32_t slot, bool complete);

    std::vector<TweenRecord> records_;
    // By slot, apart from the hot records: only some tweens have callbacks or shake.
    std::vector<std::function<void()>> callbacks_;
    std::vector<ShakeOffsets> shakes_;
    // By slot: a shared target (a material) that the tween keeps alive while it runs.
    std::vector<std::shared_ptr<void>> heldTargets_;
    std::vector<std::uint32_t> freeSlots_;
    std::uint64_t stepIndex_ = 0;
    int activeCount_ = 0;
    bool stepping_ = false;
};

}  // namespace engine
