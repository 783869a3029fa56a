/*
 * Requests a rewarded video and an interstitial from the ad network, starting at the high tier and
 * falling to middle and then low as loads fail. Awake copies the settings and takes the network;
 * Start must follow it to settle the unit ids and send the first requests. After that the SDK's
 * callbacks only push into a shared queue, which Update drains and Handle answers with reports,
 * rewards and new requests. adUnitId and adUnitInterId hold the place in each waterfall, and
 * closing an ad clears its own, so the next request starts at the top.
 */
#include "ads/ads_bridge.h"

#include "ads/ads_settings.h"
#include "core/game_manager.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/engine/type_builder.h"
#include "platform/settings/settings.h"

namespace {

constexpr std::string_view kVideoReport = "视频统计";
constexpr std::string_view kInterstitialReport = "插屏统计";

}  // namespace

void AdsBridge::Describe(engine::TypeBuilder<AdsBridge>& t) {
    t.Method("ADSInterstitialShow", &AdsBridge::ADSInterstitialShow);
}

void AdsBridge::Awake() {
    BaseMonoManger<AdsBridge>::Awake();
    // A second copy destroys its object and must not start a second set of requests.
    if (Object().IsDestroyPending()) return;

    const auto settings = engine::ReadSettings<AdsSettings>("ads");
    static_cast<AdUnitIds&>(*this) = settings;
    analyticsAppId = settings.analyticsAppId;
    videoTestId_ = settings.videoTestId;
    interstitialTestId_ = settings.interstitialTestId;
    settingsTestMode_ = settings.testMode;
    // Stays null in a second copy, which returned above; Start and Update use that to do nothing.
    network_ = engine::AdsService();
}

void AdsBridge::Start() {
    if (!network_) return;  // a second copy on its way out
    // Test ids must be in place before HasAllIds looks, so that a test run is judged by the ids it
    // will request.
    ApplyTestMode();
    adsReady_ = HasAllIds();
    CreateNewVideoAd("");
    RequestInterstitial("");
    if (!analyticsAppId.empty()) {
        engine::Analytics& analytics = engine::AnalyticsService();
        analytics.Start(analyticsAppId, "GooglePlay");
        analytics.PageBegin("主页面");
        analytics.PageEnd("主页面");
    }
}

void AdsBridge::Update() {
    if (!network_) return;
    // The default network keeps time on the frame clock, which the bridge moves.
    engine::AdvanceAdsClock(engine::Time::TimeSinceStartup());
    // The lock is held only for the swap, so handlers run without it; an event pushed meanwhile
    // waits for the next Update.
    events_->Drain(draining_);
    for (AdEvent event : draining_) Handle(event);
}

void AdsBridge::OnDestroy() {
    // Ads that are dropped raise nothing more.
    rewardedAd_.reset();
    interstitialAd_.reset();
}

void AdsBridge::ApplyTestMode() {
    // Either flag is enough. In test mode a tier's active id and both alternates become the same
    // test id, so rotation cannot bring a real unit back.
    testMode_ =
        settingsTestMode_ || BaseMonoManager::GameManager::Instance()->Vars().gameConfig.isTasking;
    if (!testMode_) return;
    for (const Tier& tier : VideoTiersLowFirst())
        *tier.active = *tier.alternate1 = *tier.alternate2 = videoTestId_;
    for (const Tier& tier : InterstitialTiersLowFirst())
        *tier.active = *tier.alternate1 = *tier.alternate2 = interstitialTestId_;
}

// One empty string among the 18 ids stops requests for both ad kinds; the request methods still
// report and move their tier.
bool AdsBridge::HasAllIds() {
    for (const auto& tiers : {VideoTiersLowFirst(), InterstitialTiersLowFirst()})
        for (const Tier& tier : tiers)
            for (const std::string* id : {tier.active, tier.alternate1, tier.alternate2})
                if (id->empty()) {
                    // An empty normal-tier id would read as "no explicit id" and send the
                    // waterfall round the middle tier for ever.
                    engine::Log::Error(
                        "AdsBridge: an ad unit id in the settings is empty; "
                        "no ads are requested");
                    return false;
                }
    return true;
}

std::array<AdsBridge::Tier, 3> AdsBridge::VideoTiersLowFirst() {
    return {Tier{&videoIdLow, &videoIdLow1, &videoIdLow2},
            Tier{&videoIDMiddle, &videoIDMiddle1, &videoIDMiddle2},
            Tier{&videoIDHight, &videoIDHight1, &videoIDHight2}};
}

std::array<AdsBridge::Tier, 3> AdsBridge::InterstitialTiersLowFirst() {
    return {Tier{&interstitialIDLow, &interstitialIDLow1, &interstitialIDLow2},
            Tier{&interstitialIDMiddle, &interstitialIDMiddle1, &interstitialIDMiddle2},
            Tier{&interstitialIDHight, &interstitialIDHight1, &interstitialIDHight2}};
}

// Moves the tier whose active id equals unitId on to an alternate. With active A and alternates B
// and C, successive closes give B, C, B. Only the first match changes, so an id shared by two
// tiers rotates in the lower one, and an unknown id changes nothing.
void AdsBridge::RotateTier(const std::array<Tier, 3>& lowFirst, const std::string& unitId) {
    for (const Tier& tier : lowFirst) {
        if (*tier.active != unitId) continue;
        *tier.active = *tier.active == *tier.alternate1 ? *tier.alternate2 : *tier.alternate1;
        return;
    }
}

void AdsBridge::ReportEvent(std::string_view name, int count,
                            const engine::AnalyticsParams& params) {
    engine::AnalyticsService().Event(name, count, params);
}

void AdsBridge::ReportOne(std::string_view name, std::string key, std::string value) {
    ReportEvent(name, 1, {{std::move(key), std::move(value)}});
}

// --- rewarded video ---

engine::AdEvents AdsBridge::QueuedEvents(AdKind kind, bool withFailure) const {
    // The SDK calls these on its own thread: they only queue the event for Update.
    auto queue = events_;
    // Each callback copies the shared pointer to the queue and not the bridge, so a late call from
    // the SDK's thread still finds a live queue after the bridge is gone.
    auto push = [queue, kind](AdStep step) { return [=] { queue->Push({kind, step}); }; };
    engine::AdEvents events;
    events.loaded = push(AdStep::Loaded);
    // Without a failure callback the waterfall ends: the low tier is requested this way, and its
    // failed load brings no further request.
    if (withFailure)
        events.failedToLoad = [raise = push(AdStep::Failed)](const std::string&) { raise(); };
    events.opening = push(AdStep::Opening);
    if (kind == AdKind::Video) events.earnedReward = push(AdStep::Reward);
    events.closed = push(AdStep::Closed);
    return events;
}

// A non-empty videoID means the low tier, whatever its text; otherwise an empty adUnitId means
// high and a filled one means middle. So after high fails, OnVideoFailed stores the middle id and
// passes "", and after middle fails it passes the low id.
void AdsBridge::CreateNewVideoAd(const std::string& videoID) {
    std::string unitId;
    std::string key;
    if (!videoID.empty()) {
        unitId = videoIdLow;
        key = "本次请求普通视频";
    } else if (adUnitId.empty()) {
        unitId = videoIDHight;
        key = "本次请求高价视频";
    } else {
        unitId = videoIDMiddle;
        key = "本次请求中价视频";
    }
    ReportOne(kVideoReport, std::move(key), "0" + msg);
    adUnitId = std::move(unitId);
    if (!adsReady_) return;
    rewardedAd_ = network_->CreateRewarded(adUnitId, QueuedEvents(AdKind::Video, videoID.empty()));
    rewardedAd_->Load();
}

// The low tier has no failure callback, so the comparison with the middle id only has to tell
// middle from high.
void AdsBridge::OnVideoFailed() {
    if (adUnitId == videoIDMiddle) {
        ReportOne(kVideoReport, "中价视频请求失败", "0" + msg);
        CreateNewVideoAd(videoIdLow);
    } else {
        ReportOne(kVideoReport, "高价视频请求失败", "0" + msg);
        adUnitId = videoIDMiddle;
        CreateNewVideoAd("");
    }
}

void AdsBridge::OnVideoClosed() {
    if (videoIndex == 5) videoIndex = -1;
    // Rotation needs the id of the ad just closed, so it comes before the clear; clearing makes
    // the request below start at the high tier again.
    RotateTier(VideoTiersLowFirst(), adUnitId);
    adUnitId.clear();
    CreateNewVideoAd("");
    ReportOne(kVideoReport, "激励视频未被观看完毕", "0" + msg);
}

void AdsBridge::ADSVideoShow(int index, std::function<void()> callback, std::string label) {
    if (testMode_) label = "测试" + label;
    msg = std::move(label);
    // The block limits only these reports: a second call within about a second still reaches the
    // show below.
    if (canLoadEvent) {
        const engine::AnalyticsParams report{{"视频事件触发", "摘要：" + msg}};
        ReportEvent(kVideoReport, 1, report);
        ReportEvent("视频广告事件统计", 1, report);
        StartRoutine(AdEventReport());
        engine::Log::Info("统计视频广告{}", engine::Time::TimeSinceStartup());
    } else {
        engine::Log::Info("未统计视频广告");
    }
    // Replaced even when no ad is loaded; in that case nothing is shown and videoIndex keeps its
    // earlier tag.
    videoCallBack = std::move(callback);
    if (!rewardedAd_ || !rewardedAd_->IsLoaded()) {
        engine::Log::Info("激励视频加载失败");
        return;
    }
    rewardedAd_->Show();
    videoIndex = index;
}

// Ten steps of 0.1 s keep the video show report blocked for about one second; the counter is
// refilled before the flag opens.
engine::Routine AdsBridge::AdEventReport() {
    canLoadEvent = false;
    while (yTime > 0) {
        --yTime;
        co_await engine::Wait(0.1f);
    }
    yTime = 10;
    canLoadEvent = true;
}

// --- interstitial ---

void AdsBridge::RequestInterstitial(const std::string& interstitialID) {
    // Same choice of tier as CreateNewVideoAd, with adUnitInterId as the place in the waterfall.
    if (!interstitialID.empty()) {
        adUnitInterId = interstitialIDLow;
        ReportOne(kInterstitialReport, "本次请求普通插屏", "0" + msg);
    } else if (adUnitInterId.empty()) {
        adUnitInterId = interstitialIDHight;
        ReportOne(kInterstitialReport, "本次请求高价插屏", "0" + msg);
    } else {
        ReportOne(kInterstitialReport, "本次请求中价插屏", "0" + msg);
        adUnitInterId = interstitialIDMiddle;
    }
    if (!adsReady_) return;
    interstitialAd_ = network_->CreateInterstitial(
        adUnitInterId, QueuedEvents(AdKind::Interstitial, interstitialID.empty()));
    interstitialAd_->Load();
}

void AdsBridge::OnInterstitialFailed() {
    if (adUnitInterId == interstitialIDMiddle) {
        ReportOne(kInterstitialReport, "中价插屏请求失败", "0" + msg);
        RequestInterstitial(interstitialIDLow);
    } else {
        ReportOne(kInterstitialReport, "高价插屏请求失败", "0" + msg);
        adUnitInterId = interstitialIDMiddle;
        RequestInterstitial("");
    }
}

void AdsBridge::OnInterstitialClosed() {
    RotateTier(InterstitialTiersLowFirst(), adUnitInterId);
    adUnitInterId.clear();
    RequestInterstitial("");
    ReportOne(kInterstitialReport, "观看完插屏", "摘要：插屏广告被成功关闭");
}

void AdsBridge::ADSInterstitialShow(std::string label) {
    if (!canShowInterstitial) return;
    // The block starts with the attempt, so a call that finds no loaded ad also uses up the 30 s.
    StartRoutine(InterstitialCooldown());
    msg = std::move(label);
    ReportOne(kInterstitialReport, "插屏事件触发", "摘要：" + msg);
    if (interstitialAd_ && interstitialAd_->IsLoaded()) interstitialAd_->Show();
}

// Counts 300 waits of 0.1 s, then refills the counter for the next attempt.
engine::Routine AdsBridge::InterstitialCooldown() {
    canShowInterstitial = false;
    while (xTime > 0) {
        --xTime;
        co_await engine::Wait(0.1f);
    }
    xTime = 300;
    canShowInterstitial = true;
}

// --- events from the SDK, on the main loop ---

void AdsBridge::Handle(AdEvent event) {
    if (event.kind == AdKind::Video) {
        switch (event.step) {
            case AdStep::Loaded:
                ReportOne(kVideoReport, "视频激励广告被加载", "0" + msg);
                break;
            case AdStep::Failed:
                OnVideoFailed();
                break;
            case AdStep::Opening:
                ReportOne(kVideoReport, "视频激励广告被打开", "0" + msg);
                break;
            case AdStep::Reward:
                // A copy: the action may show another video, which replaces videoCallBack.
                if (const auto reward = videoCallBack) reward();
                // The leading 1 marks a finished view; the other ReportOne calls for video put 0
                // there.
                ReportOne(kVideoReport, "激励视频被观看完毕", "1" + msg);
                break;
            case AdStep::Closed:
                OnVideoClosed();
                break;
        }
        return;
    }
    switch (event.step) {
        case AdStep::Loaded:
            ReportOne(kInterstitialReport, "插屏加载", "摘要：插屏广告被成功加载");
            break;
        case AdStep::Failed:
            OnInterstitialFailed();
            break;
        case AdStep::Opening:
            ReportOne(kInterstitialReport, "插屏展示", "摘要：插屏广告被成功显示");
            break;
        case AdStep::Reward:
            break;  // interstitials give none
        case AdStep::Closed:
            OnInterstitialClosed();
            break;
    }
}
