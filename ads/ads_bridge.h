#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ads/ad_event_queue.h"
#include "ads/ad_unit_ids.h"
#include "core/base_mono_manager.h"
#include "platform/ads/ads.h"
#include "platform/analytics/analytics.h"
#include "platform/engine/component.h"

/// The game's one contact with the ads SDK and the analytics SDK: keeps a rewarded video and an
/// interstitial requested down a three-tier price waterfall, shows them on request, hands the
/// reward to the caller and reports every step to analytics. A persistent scene singleton.
/// The SDK raises its events on its own thread; they are queued and handled in Update, so
/// every reward action and state change runs on the main loop.
/// The unit ids (AdUnitIds) are read from the settings when the bridge is created.
class AdsBridge : public BaseMonoManger<AdsBridge>, public AdUnitIds {
  public:
    std::string analyticsAppId;  ///< empty: analytics is never started

    std::string msg;                      ///< label of the last show request
    std::function<void()> videoCallBack;  ///< reward action of the last video show request
    int videoIndex = 0;                   ///< the caller's tag of the last shown video
    std::string adUnitId;       ///< rewarded unit being loaded or held; empty: start at the top
    std::string adUnitInterId;  ///< the same for the interstitial
    bool canLoadEvent = true;   ///< the video show report may be sent
    int yTime = 10;             ///< tenths of a second left of the video report block
    bool canShowInterstitial = true;  ///< an interstitial attempt is allowed
    int xTime = 300;                  ///< tenths of a second left of the interstitial block

    /// Shows the loaded rewarded video; `callback` runs once the viewer earned the reward.
    void ADSVideoShow(int index, std::function<void()> callback, std::string label);
    /// Shows the loaded interstitial, at most one attempt every 30 s.
    void ADSInterstitialShow(std::string label);
    /// Forwards one event to analytics.
    void ReportEvent(std::string_view name, int count, const engine::AnalyticsParams& params);

    /// True while test mode is on (test unit ids, labels marked "测试").
    bool TestMode() const { return testMode_; }
    /// The current rewarded ad object, or null.
    const engine::Ad* RewardedAd() const { return rewardedAd_.get(); }
    /// The current interstitial ad object, or null.
    const engine::Ad* InterstitialAd() const { return interstitialAd_.get(); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    static void Describe(engine::TypeBuilder<AdsBridge>& t);

  private:
    // One price tier: its active id and its two alternates.
    struct Tier {
        std::string* active;
        std::string* alternate1;
        std::string* alternate2;
    };
    std::array<Tier, 3> VideoTiersLowFirst();
    std::array<Tier, 3> InterstitialTiersLowFirst();
    static void RotateTier(const std::array<Tier, 3>& lowFirst, const std::string& unitId);

    void ApplyTestMode();
    bool HasAllIds();
    void CreateNewVideoAd(const std::string& videoID);
    void RequestInterstitial(const std::string& interstitialID);
    engine::AdEvents QueuedEvents(AdKind kind, bool withFailure) const;
    void Handle(AdEvent event);
    void OnVideoFailed();
    void OnVideoClosed();
    void OnInterstitialFailed();
    void OnInterstitialClosed();
    void ReportOne(std::string_view name, std::string key, std::string value);
    engine::Routine AdEventReport();
    engine::Routine InterstitialCooldown();

    bool testMode_ = false;
    bool adsReady_ = false;
    std::string videoTestId_, interstitialTestId_;
    bool settingsTestMode_ = false;
    std::shared_ptr<engine::AdNetwork> network_;
    std::unique_ptr<engine::Ad> rewardedAd_;
    std::unique_ptr<engine::Ad> interstitialAd_;
    std::shared_ptr<AdEventQueue> events_ = std::make_shared<AdEventQueue>();
    std::vector<AdEvent> draining_;
};
