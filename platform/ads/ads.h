#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// What an ad reports back. An empty function is an event nobody subscribed to. The network
/// calls these on its own thread, never on the main loop.
struct AdEvents {
    std::function<void()> loaded;                                ///< an ad is ready to show
    std::function<void(const std::string& error)> failedToLoad;  ///< the request found no ad
    std::function<void()> opening;                               ///< the ad covers the screen
    std::function<void()> earnedReward;  ///< rewarded ads only: watched to the end
    std::function<void()> closed;        ///< the ad left the screen
};

/// One ad object for one unit id. Destroying it drops the events it has not raised yet.
class Ad {
  public:
    virtual ~Ad() = default;
    /// The unit id the ad was created for.
    virtual const std::string& UnitId() const = 0;
    /// Requests an ad with a default request; answers with loaded or failedToLoad.
    virtual void Load() = 0;
    /// True between loaded and the next show.
    virtual bool IsLoaded() const = 0;
    /// Presents a loaded ad; ignored when nothing is loaded or it is already on screen.
    virtual void Show() = 0;
};

/// The mobile ads SDK: creates rewarded videos and interstitials per unit id.
class AdNetwork {
  public:
    virtual ~AdNetwork() = default;
    /// A rewarded video ad for the unit id.
    virtual std::unique_ptr<Ad> CreateRewarded(std::string_view unitId, AdEvents events) = 0;
    /// An interstitial ad for the unit id; its earnedReward is never raised.
    virtual std::unique_ptr<Ad> CreateInterstitial(std::string_view unitId, AdEvents events) = 0;
};

/// What the viewer of the local network does when an ad is shown.
enum class AdViewer {
    House,   ///< the full-screen house ad: countdown, then the close button
    Watch,   ///< watches to the end
    Close,   ///< closes before the end
    NoFill,  ///< no ad is ever available
};

/// A house ad on screen. Whoever draws it calls `finish` once when the player closes it
/// (any thread); `watchedToEnd` says the countdown ran out, which earns a rewarded ad's reward.
struct HouseAdShow {
    std::string unitId;                             ///< the unit id shown
    bool rewarded = false;                          ///< a rewarded video (pays on completion)
    double countdownSeconds = 5.0;                  ///< seconds before the close button
    std::function<void(bool watchedToEnd)> finish;  ///< raises the reward and closed events
};

/// Sets what draws the local network's house ad (the UI installs its panel; main thread, at
/// the time of the show). Without one, the house viewer closes as the countdown ends.
void SetHouseAdPresenter(std::function<void(HouseAdShow)> presenter);
/// The current presenter (empty when none).
std::function<void(HouseAdShow)> HouseAdPresenter();

/// Parses "house", "watch", "close" or "nofill".
std::optional<AdViewer> ParseAdViewer(std::string_view text);

/// Chooses the viewer of the default network; call before the service is first used.
void SetAdViewer(AdViewer viewer);

/// Moves the default network's clock to `seconds` since start-up on the frame clock and waits
/// until its worker has raised every event due by then, so that a run with the same inputs sees
/// the same events on the same frames. Called once a frame by whoever drives the ads (the
/// game's ad bridge); does nothing for a network set with SetAdsService.
void AdvanceAdsClock(double seconds);

/// The ad network of this run; by default the local network built from the settings, created
/// on first use. Main thread only.
std::shared_ptr<AdNetwork> AdsService();
/// Replaces the service (tests, another back end); nullptr restores the default.
void SetAdsService(std::shared_ptr<AdNetwork> service);

}  // namespace engine
