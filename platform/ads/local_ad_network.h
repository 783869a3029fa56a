#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads/ad_clock.h"
#include "platform/ads/ads.h"
#include "platform/settings/settings.h"

namespace engine {

template <class T>
class TypeBuilder;

/// The chance that a load for one unit id fills.
struct AdFillRate {
    std::string unitId;  ///< the unit id
    double rate = 1.0;   ///< 0 never fills, 1 always
    static void Describe(TypeBuilder<AdFillRate>& t);
};

/// Tuning of the local ad network (the "adNetwork" section of the settings).
struct LocalAdNetworkSettings {
    double loadSeconds = 0.5;           ///< delay before a load is answered
    double countdownSeconds = 5.0;      ///< house ad countdown before its close button
    double closeEarlySeconds = 1.0;     ///< when a viewer who closes early does so
    double defaultFillRate = 1.0;       ///< chance that a load fills, for ids without their own
    std::vector<AdFillRate> fillRates;  ///< per unit id; the first entry for an id counts
    int seed = 1;                       ///< seed of the fill draws, for repeatable runs
    static void Describe(TypeBuilder<LocalAdNetworkSettings>& t);
    /// Delays within 0..60 s, fill rates within 0..1.
    static std::optional<Settings::Problem> Check(const LocalAdNetworkSettings& s);
};

/// An ad network inside the game: answers loads after a delay, filled by the unit id's fill
/// rate, and plays a house ad for the chosen viewer. Like a real SDK it raises every event on
/// its own worker thread. Ads it created may outlive it; they then stay silent.
class LocalAdNetwork final : public AdNetwork {
  public:
    /// Starts the worker thread.
    LocalAdNetwork(LocalAdNetworkSettings settings, AdViewer viewer,
                   std::shared_ptr<const AdClock> clock = std::make_shared<SteadyAdClock>());
    /// Stops the worker; events still pending are dropped.
    ~LocalAdNetwork() override;
    LocalAdNetwork(const LocalAdNetwork&) = delete;
    LocalAdNetwork& operator=(const LocalAdNetwork&) = delete;

    std::unique_ptr<Ad> CreateRewarded(std::string_view unitId, AdEvents events) override;
    std::unique_ptr<Ad> CreateInterstitial(std::string_view unitId, AdEvents events) override;

    /// Wakes the worker and blocks until every event due by now has been raised.
    void WaitForDue();
    /// The worker thread's id.
    std::thread::id WorkerId() const { return worker_.get_id(); }

    struct Core;  // queue and ad states, shared with the ads

  private:
    std::shared_ptr<Core> core_;
    std::thread worker_;
};

}  // namespace engine
