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

void AdsSettings::Describe(engine::TypeBuilder<AdsSettings>& t) {
    t.Field("videoIDHight", &AdsSettings::videoIDHight);
    t.Field("videoIDHight1", &AdsSettings::videoIDHight1);
    t.Field("videoIDHight2", &AdsSettings::videoIDHight2);
    t.Field("videoIDMiddle", &AdsSettings::videoIDMiddle);
    t.Field("videoIDMiddle1", &AdsSettings::videoIDMiddle1);
    t.Field("videoIDMiddle2", &AdsSettings::videoIDMiddle2);
    t.Field("videoIdLow", &AdsSettings::videoIdLow);
    t.Field("videoIdLow1", &AdsSettings::videoIdLow1);
    t.Field("videoIdLow2", &AdsSettings::videoIdLow2);
    t.Field("interstitialIDHight", &AdsSettings::interstitialIDHight);
    t.Field("interstitialIDHight1", &AdsSettings::interstitialIDHight1);
    t.Field("interstitialIDHight2", &AdsSettings::interstitialIDHight2);
    t.Field("interstitialIDMiddle", &AdsSettings::interstitialIDMiddle);
    t.Field("interstitialIDMiddle1", &AdsSettings::interstitialIDMiddle1);
    t.Field("interstitialIDMiddle2", &AdsSettings::interstitialIDMiddle2);
    t.Field("interstitialIDLow", &AdsSettings::interstitialIDLow);
    t.Field("interstitialIDLow1", &AdsSettings::interstitialIDLow1);
    t.Field("interstitialIDLow2", &AdsSettings::interstitialIDLow2);
    t.Field("videoTestId", &AdsSettings::videoTestId);
    t.Field("interstitialTestId", &AdsSettings::interstitialTestId);
    t.Field("analyticsAppId", &AdsSettings::analyticsAppId);
    t.Field("testMode", &AdsSettings::testMode);
}

void AdsBridge::Describe(engine::TypeBuilder<AdsBridge>& t) {
    t.Method("ADSInterstitialShow", &AdsBridge::ADSInterstitialShow);
}

void AdsBridge::Awake() {
    BaseMonoManger<AdsBridge>::Awake();
    if (IsDestroyPending()) return;  // a second copy: the first one stays

    const auto settings = engine::ReadSettings<AdsSettings>("ads");
    videoIDHight = settings.videoIDHight;
    videoIDHight1 = settings.videoIDHight1;
    videoIDHight2 = settings.videoIDHight2;
    videoIDMiddle = settings.videoIDMiddle;
    videoIDMiddle1 = settings.videoIDMiddle1;
    videoIDMiddle2 = settings.videoIDMiddle2;
    videoIdLow = settings.videoIdLow;
    videoIdLow1 = settings.videoIdLow1;
    videoIdLow2 = settings.videoIdLow2;
    interstitialIDHight = settings.interstitialIDHight;
    interstitialIDHight1 = settings.interstitialIDHight1;
    interstitialIDHight2 = settings.interstitialIDHight2;
    interstitialIDMiddle = settings.interstitialIDMiddle;
    interstitialIDMiddle1 = settings.interstitialIDMiddle1;
    interstitialIDMiddle2 = settings.interstitialIDMiddle2;
    interstitialIDLow = settings.interstitialIDLow;
    interstitialIDLow1 = settings.interstitialIDLow1;
    interstitialIDLow2 = settings.interstitialIDLow2;
    analyticsAppId = settings.analyticsAppId;
    videoTestId_ = settings.videoTestId;
    interstitialTestId_ = settings.interstitialTestId;
    settingsTestMode_ = settings.testMode;
    network_ = engine::AdsService();
}

void AdsBridge::Start() {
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
    // The default network keeps time on the frame clock, which the bridge moves.
    engine::AdvanceAdsClock(engine::Time::TimeSinceStartup());
    events_->Drain(draining_);
    for (AdEvent event : draining_) Handle(event);
}

void AdsBridge::OnDestroy() {
    // Ads that are dropped raise nothing more.
    rewardedAd_.reset();
    interstitialAd_.reset();
}

void AdsBridge::ApplyTestMode() {
    testMode_ =
        settingsTestMode_ || BaseMonoManager::GameManager::Instance()->Vars().gameConfig.isTasking;
    if (!testMode_) return;
    for (const Tier& tier : VideoTiersLowFirst())
        *tier.active = *tier.alternate1 = *tier.alternate2 = videoTestId_;
    for (const Tier& tier : InterstitialTiersLowFirst())
        *tier.active = *tier.alternate1 = *tier.alternate2 = interstitialTestId_;
}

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

engine::AdEvents AdsBridge::VideoEvents(bool withFailure) const {
    // The SDK calls these on its own thread: they only queue the event for Update.
    auto queue = events_;
    engine::AdEvents events;
    events.loaded = [queue] { queue->Push(AdEvent::VideoLoaded); };
    events.opening = [queue] { queue->Push(AdEvent::VideoOpening); };
    events.earnedReward = [queue] { queue->Push(AdEvent::VideoReward); };
    events.closed = [queue] { queue->Push(AdEvent::VideoClosed); };
    if (withFailure)
        events.failedToLoad = [queue](const std::string&) { queue->Push(AdEvent::VideoFailed); };
    return events;
}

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
    rewardedAd_ = network_->CreateRewarded(adUnitId, VideoEvents(videoID.empty()));
    rewardedAd_->Load();
}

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
    RotateTier(VideoTiersLowFirst(), adUnitId);
    adUnitId.clear();
    CreateNewVideoAd("");
    ReportOne(kVideoReport, "激励视频未被观看完毕", "0" + msg);
}

void AdsBridge::ADSVideoShow(int index, std::function<void()> callback, std::string label) {
    if (testMode_) label = "测试" + label;
    msg = std::move(label);
    if (canLoadEvent) {
        const engine::AnalyticsParams report{{"视频事件触发", "摘要：" + msg}};
        ReportEvent(kVideoReport, 1, report);
        ReportEvent("视频广告事件统计", 1, report);
        StartRoutine(AdEventReport());
        engine::Log::Info("统计视频广告{}", engine::Time::TimeSinceStartup());
    } else {
        engine::Log::Info("未统计视频广告");
    }
    videoCallBack = std::move(callback);
    if (!rewardedAd_ || !rewardedAd_->IsLoaded()) {
        engine::Log::Info("激励视频加载失败");
        return;
    }
    rewardedAd_->Show();
    videoIndex = index;
}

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

engine::AdEvents AdsBridge::InterstitialEvents(bool withFailure) const {
    auto queue = events_;
    engine::AdEvents events;
    events.loaded = [queue] { queue->Push(AdEvent::InterstitialLoaded); };
    if (withFailure)
        events.failedToLoad = [queue](const std::string&) {
            queue->Push(AdEvent::InterstitialFailed);
        };
    events.opening = [queue] { queue->Push(AdEvent::InterstitialOpening); };
    events.closed = [queue] { queue->Push(AdEvent::InterstitialClosed); };
    return events;
}

void AdsBridge::RequestInterstitial(const std::string& interstitialID) {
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
    interstitialAd_ =
        network_->CreateInterstitial(adUnitInterId, InterstitialEvents(interstitialID.empty()));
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
    StartRoutine(InterstitialCooldown());
    msg = std::move(label);
    ReportOne(kInterstitialReport, "插屏事件触发", "摘要：" + msg);
    if (interstitialAd_ && interstitialAd_->IsLoaded()) interstitialAd_->Show();
}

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
    switch (event) {
        case AdEvent::VideoLoaded:
            ReportOne(kVideoReport, "视频激励广告被加载", "0" + msg);
            break;
        case AdEvent::VideoFailed:
            OnVideoFailed();
            break;
        case AdEvent::VideoOpening:
            ReportOne(kVideoReport, "视频激励广告被打开", "0" + msg);
            break;
        case AdEvent::VideoReward:
            if (videoCallBack) videoCallBack();
            ReportOne(kVideoReport, "激励视频被观看完毕", "1" + msg);
            break;
        case AdEvent::VideoClosed:
            OnVideoClosed();
            break;
        case AdEvent::InterstitialLoaded:
            ReportOne(kInterstitialReport, "插屏加载", "摘要：插屏广告被成功加载");
            break;
        case AdEvent::InterstitialFailed:
            OnInterstitialFailed();
            break;
        case AdEvent::InterstitialOpening:
            ReportOne(kInterstitialReport, "插屏展示", "摘要：插屏广告被成功显示");
            break;
        case AdEvent::InterstitialClosed:
            OnInterstitialClosed();
            break;
    }
}
