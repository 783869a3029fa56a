/*
 * Drives an ad bridge on a local network with a hand clock and checks the analytics lines, unit
 * ids and flags it leaves. The usual course is Begin, which starts the bridge, RunFor until the
 * first load arrives after half a second, a show, and more frames for what the show raises. Take
 * empties the recorder, so a comparison covers just the lines since the call before, and some
 * calls only discard lines. Fill rates of 0 force failures, and the viewer decides whether a video
 * is watched or closed early.
 */
#include <thread>

#include "ads_bridge_fixture.h"
#include "platform/engine/log.h"

namespace ads_test {
namespace {

using Lines = std::vector<std::string>;
using engine::AdViewer;

// Splits the recorded lines into the video and the interstitial reports.
std::pair<Lines, Lines> ByKind(Lines lines) {
    Lines video, interstitial;
    // Anything without the interstitial prefix counts as video, even start and page lines, so
    // callers discard the start-up lines first.
    for (std::string& line : lines)
        (line.starts_with("插屏统计") ? interstitial : video).push_back(std::move(line));
    return {video, interstitial};
}

TEST_F(AdsBridgeTest, StartUpRequestsBothAdsThenStartsAnalytics) {
    Begin();
    EXPECT_EQ(analytics->Take(),
              (Lines{"视频统计 本次请求高价视频=0", "插屏统计 本次请求高价插屏=0",
                     "start app GooglePlay", "page_begin 主页面", "page_end 主页面"}));
    EXPECT_EQ(bridge->RewardedAd()->UnitId(), "vh");
    EXPECT_EQ(bridge->InterstitialAd()->UnitId(), "ih");
    // Half a second is 30 frames, and RunFor adds one, so 31 frames run and the loads due at 0.5 s
    // are handled.
    RunFor(0.5);
    EXPECT_EQ(analytics->Take(), (Lines{"视频统计 视频激励广告被加载=0",
                                        "插屏统计 插屏加载=摘要：插屏广告被成功加载"}));
    EXPECT_TRUE(bridge->RewardedAd()->IsLoaded());
}

// One course down the tiers: the units that never fill, the lines expected after start-up for each
// kind, and where both kinds end. A single loaded flag serves both, so a case must fail the same
// tiers for each.
struct WaterfallCase {
    std::string name;
    std::vector<engine::AdFillRate> fills;
    Lines video, interstitial;
    std::string videoId, interstitialId;
    bool loaded;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of the type; without
// it a failure would print the case as raw bytes.
void PrintTo(const WaterfallCase& c, std::ostream* out) {
    *out << c.name;
}

class AdsWaterfallTest : public AdsBridgeTest, public testing::WithParamInterface<WaterfallCase> {};

TEST_P(AdsWaterfallTest, RequestsDownTheTiers) {
    const WaterfallCase& c = GetParam();
    Begin(c.fills);
    // The requests for the high tier are already recorded by now, so the expected lists begin with
    // what follows them.
    analytics->Take();
    // Three requests of half a second need about 1.5 s; the long rest would expose any request
    // made after the last tier.
    RunFor(10);
    // The two kinds run side by side, so only the order within each kind is checked.
    const auto [video, interstitial] = ByKind(analytics->Take());
    EXPECT_EQ(video, c.video);
    EXPECT_EQ(interstitial, c.interstitial);
    EXPECT_EQ(bridge->RewardedAd()->UnitId(), c.videoId);
    EXPECT_EQ(bridge->InterstitialAd()->UnitId(), c.interstitialId);
    EXPECT_EQ(bridge->RewardedAd()->IsLoaded(), c.loaded);
    EXPECT_EQ(bridge->InterstitialAd()->IsLoaded(), c.loaded);
}

// The case name becomes the end of the test's name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Tiers, AdsWaterfallTest,
    testing::Values(WaterfallCase{"HighFails",
                                  {{"vh", 0}, {"ih", 0}},
                                  {"视频统计 高价视频请求失败=0", "视频统计 本次请求中价视频=0",
                                   "视频统计 视频激励广告被加载=0"},
                                  {"插屏统计 高价插屏请求失败=0", "插屏统计 本次请求中价插屏=0",
                                   "插屏统计 插屏加载=摘要：插屏广告被成功加载"},
                                  "vm",
                                  "im",
                                  true},
                    WaterfallCase{"HighAndMiddleFail",
                                  {{"vh", 0}, {"vm", 0}, {"ih", 0}, {"im", 0}},
                                  {"视频统计 高价视频请求失败=0", "视频统计 本次请求中价视频=0",
                                   "视频统计 中价视频请求失败=0", "视频统计 本次请求普通视频=0",
                                   "视频统计 视频激励广告被加载=0"},
                                  {"插屏统计 高价插屏请求失败=0", "插屏统计 本次请求中价插屏=0",
                                   "插屏统计 中价插屏请求失败=0", "插屏统计 本次请求普通插屏=0",
                                   "插屏统计 插屏加载=摘要：插屏广告被成功加载"},
                                  "vl",
                                  "il",
                                  true},
                    // The normal tier has no failure handler: nothing more is requested.
                    WaterfallCase{
                        "EveryTierFails",
                        {{"vh", 0}, {"vm", 0}, {"vl", 0}, {"ih", 0}, {"im", 0}, {"il", 0}},
                        {"视频统计 高价视频请求失败=0", "视频统计 本次请求中价视频=0",
                         "视频统计 中价视频请求失败=0", "视频统计 本次请求普通视频=0"},
                        {"插屏统计 高价插屏请求失败=0", "插屏统计 本次请求中价插屏=0",
                         "插屏统计 中价插屏请求失败=0", "插屏统计 本次请求普通插屏=0"},
                        "vl",
                        "il",
                        false}),
    [](const testing::TestParamInfo<WaterfallCase>& tier) { return tier.param.name; });

TEST_F(AdsBridgeTest, TestModeSharesOneIdSoAHighFailureLooksLikeAMiddleOne) {
    Begin({{"vt", 0}}, AdViewer::Watch, /*isTasking=*/true);
    EXPECT_TRUE(bridge->TestMode());
    // One field from each tier, alternates included, stands for the whole set.
    for (const std::string* id :
         {&bridge->videoIDHight, &bridge->videoIDMiddle2, &bridge->videoIdLow1})
        EXPECT_EQ(*id, "vt");
    EXPECT_EQ(bridge->interstitialIDMiddle1, "it");
    analytics->Take();
    RunFor(0.5);
    const auto [video, interstitial] = ByKind(analytics->Take());
    // The first request was for the high tier, yet its failure is reported as a middle one and the
    // next request is already for the normal tier.
    EXPECT_EQ(video, (Lines{"视频统计 中价视频请求失败=0", "视频统计 本次请求普通视频=0"}));

    // Labels of shows are marked as tests.
    RunFor(1);
    bool rewarded = false;
    bridge->ADSVideoShow(
        1, [&] { rewarded = true; }, "重新开始游戏");
    // The label is stored with its prefix even though no video is loaded: vt has a fill rate of 0.
    EXPECT_EQ(bridge->msg, "测试重新开始游戏");
}

TEST_F(AdsBridgeTest, WithoutAnAnalyticsAppIdAnalyticsIsNeverStarted) {
    // Settings changes must be in place before Begin, which writes the file the bridge starts
    // from.
    adsChanges = {{"analyticsAppId", ""}};
    Begin();
    EXPECT_EQ(analytics->Take(),
              (Lines{"视频统计 本次请求高价视频=0", "插屏统计 本次请求高价插屏=0"}));
}

TEST_F(AdsBridgeTest, TestModeCanAlsoComeFromTheSettings) {
    adsChanges = {{"testMode", true}};
    // Begin leaves the configuration's flag off, so test mode can come only from the settings
    // here.
    Begin();
    EXPECT_TRUE(bridge->TestMode());
    EXPECT_EQ(bridge->RewardedAd()->UnitId(), "vt");
    EXPECT_EQ(bridge->InterstitialAd()->UnitId(), "it");
}

// An empty normal-tier id would read as "no explicit id" and loop the middle tier for ever.
TEST_F(AdsBridgeTest, AnEmptyUnitIdStopsTheAdsWithAnError) {
    adsChanges = {{"videoIdLow", ""}};
    // The capture must exist before Begin, because the error is logged while the bridge starts.
    engine::LogCapture log;
    // The two tiers above are made to fail so that the waterfall would reach the empty id if the
    // ads ran.
    Begin({{"vh", 0}, {"vm", 0}});
    RunFor(5);
    EXPECT_TRUE(log.Contains("AdsBridge: an ad unit id in the settings is empty"));
    EXPECT_EQ(bridge->RewardedAd(), nullptr);
    // One empty video id stops the interstitial as well, though its own ids are all set.
    EXPECT_EQ(bridge->InterstitialAd(), nullptr);
}

TEST_F(AdsBridgeTest, FullyWatchedVideoRewardsOnTheMainLoopThenReportsAndRequestsAgain) {
    Begin();
    RunFor(0.5);
    analytics->Take();

    std::thread::id actionThread;
    bridge->ADSVideoShow(
        1,
        [&] {
            actionThread = std::this_thread::get_id();
            analytics->Add("reward action");
        },
        "看广告恢复生命值");
    EXPECT_EQ(analytics->Take(), (Lines{"视频统计 视频事件触发=摘要：看广告恢复生命值",
                                        "视频广告事件统计 视频事件触发=摘要：看广告恢复生命值"}));
    EXPECT_EQ(bridge->videoIndex, 1);

    // The network raises the reward on its worker; nothing runs until the bridge's frame.
    clock->Set(world.GetClock().unscaledTime + 2.5);
    network->WaitForDue();
    // A default thread id stands for no thread, so this shows that the action has not run yet.
    EXPECT_EQ(actionThread, std::thread::id());
    Frames(1);
    EXPECT_EQ(actionThread, std::this_thread::get_id());
    // The reward action runs between the opening and the watched report. The new request goes out
    // before the closing report, whose text speaks of a video not watched to the end even after a
    // full viewing. No load line follows yet, as the new request needs another half second.
    EXPECT_EQ(analytics->Take(),
              (Lines{"视频统计 视频激励广告被打开=0看广告恢复生命值", "reward action",
                     "视频统计 激励视频被观看完毕=1看广告恢复生命值",
                     "视频统计 本次请求高价视频=0看广告恢复生命值",
                     "视频统计 激励视频未被观看完毕=0看广告恢复生命值"}));
    // The waterfall starts again at the top, whose active id has moved to its first alternate.
    EXPECT_EQ(bridge->adUnitId, "vh1");
}

// The action may itself ask for a video (a panel chaining rewards), replacing the stored one
// while it runs.
TEST_F(AdsBridgeTest, RewardActionMayShowAnotherVideo) {
    Begin();
    RunFor(0.5);
    std::string ranWith;
    const std::string label(64, 'x');  // big enough to live on the heap
    bridge->ADSVideoShow(
        1,
        [&, label] {
            bridge->ADSVideoShow(1, {}, "next");
            // The read comes after the nested show because the closure owns this copy of label: if
            // the bridge ran its stored action in place, replacing it would destroy the copy
            // before this line.
            ranWith = label;
        },
        "first");
    RunFor(2.5);
    EXPECT_EQ(ranWith, label);
    EXPECT_EQ(bridge->msg, "next");
}

// A scene loaded later may carry its own bridge: it goes, and the first one keeps the ads.
TEST_F(AdsBridgeTest, SecondCopyStartsNothing) {
    Begin();
    analytics->Take();
    world.CreateObject("AdsBridge")->AddComponent<AdsBridge>();
    Frames(1);
    // A second bridge that started would have recorded its requests within that frame, as the
    // first one did in Begin.
    EXPECT_TRUE(analytics->Take().empty());
    EXPECT_EQ(AdsBridge::Instance(), bridge);
    RunFor(0.5);
    // One load line of each kind: they answer the requests the first bridge made in Begin.
    EXPECT_EQ(analytics->Take(), (Lines{"视频统计 视频激励广告被加载=0",
                                        "插屏统计 插屏加载=摘要：插屏广告被成功加载"}));
}

TEST_F(AdsBridgeTest, EarlyClosedVideoGivesNoReward) {
    Begin({}, AdViewer::Close);
    RunFor(0.5);
    analytics->Take();
    bool rewarded = false;
    bridge->ADSVideoShow(
        1, [&] { rewarded = true; }, "x");
    analytics->Take();
    // Three seconds run past the 2 s countdown, so a reward that was merely late would show up.
    RunFor(3);
    EXPECT_FALSE(rewarded);
    // Video lines carry the label of the last show after their value, so 0x is 0 followed by the
    // label x.
    EXPECT_EQ(analytics->Take(),
              (Lines{"视频统计 视频激励广告被打开=0x", "视频统计 本次请求高价视频=0x",
                     "视频统计 激励视频未被观看完毕=0x", "视频统计 视频激励广告被加载=0x"}));
}

TEST_F(AdsBridgeTest, ShowingWithNothingLoadedLogsAndKeepsTheAction) {
    Begin({{"vh", 0}, {"vm", 0}, {"vl", 0}, {"ih", 0}, {"im", 0}, {"il", 0}});
    // Leaves time for all three tiers to fail, after which no request is under way.
    RunFor(2);
    engine::LogCapture log;
    bool rewarded = false;
    bridge->ADSVideoShow(
        1, [&] { rewarded = true; }, "x");
    EXPECT_TRUE(log.Contains("激励视频加载失败"));
    EXPECT_TRUE(bridge->videoCallBack);
    // The index changes only with a video that is shown: the fully watched case ends with 1 here.
    EXPECT_EQ(bridge->videoIndex, 0);
    RunFor(5);
    EXPECT_FALSE(rewarded);

    // An interstitial attempt with nothing loaded still starts its block.
    ASSERT_FALSE(bridge->InterstitialAd()->IsLoaded());
    bridge->ADSInterstitialShow("无");
    EXPECT_FALSE(bridge->canShowInterstitial);
}

TEST_F(AdsBridgeTest, ClosingRotatesTheTierBetweenItsAlternates) {
    Begin({}, AdViewer::Close);
    // The plain id vh is used once, for the first video; from then on the two alternates take
    // turns.
    const Lines expected{"vh1", "vh2", "vh1", "vh2"};
    Lines seen;
    for (int i = 0; i < 4; ++i) {
        // One second covers the half-second load before the show; the one after the show covers
        // the early close, which rotates the id, and the next load.
        RunFor(1);
        bridge->ADSVideoShow(1, {}, "x");
        RunFor(1);
        seen.push_back(bridge->videoIDHight);
    }
    EXPECT_EQ(seen, expected);
    // Only the tier that was showing rotates; the others keep their plain ids.
    EXPECT_EQ(bridge->videoIDMiddle, "vm");
    EXPECT_EQ(bridge->videoIdLow, "vl");

    // The interstitial rotates its own tier the same way.
    bridge->ADSInterstitialShow("无");
    // Just past the early close at 0.5 s, which is what moves the id.
    RunFor(0.6);
    EXPECT_EQ(bridge->interstitialIDHight, "ih1");
}

TEST_F(AdsBridgeTest, VideoShowReportIsBlockedForASecond) {
    Begin({}, AdViewer::Close);
    RunFor(0.5);
    // This show starts the one-second block, which has run out when b is shown 1.5 s later.
    bridge->ADSVideoShow(1, {}, "a");
    RunFor(1.5);  // closed at 0.5 s, loaded again 0.5 s later
    ASSERT_TRUE(bridge->RewardedAd()->IsLoaded());
    // A second show 0.5 s after a first one: shown, but not reported.
    bridge->ADSVideoShow(1, {}, "b");
    // Drops the report of b itself, so that a show report found below could come only from c.
    analytics->Take();
    RunFor(0.5);
    engine::LogCapture log;
    bridge->ADSVideoShow(1, {}, "c");
    EXPECT_TRUE(log.Contains("未统计视频广告"));
    // The refusal text contains 统计视频广告 as well; the trailing 0 is what marks a counted show.
    EXPECT_FALSE(log.Contains("统计视频广告0"));
    const Lines lines = analytics->Take();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "视频统计 视频激励广告被打开=0b"), 1);
    for (const std::string& line : lines) EXPECT_EQ(line.find("视频事件触发"), std::string::npos);
    // With the half second before c, 1.5 s have passed since b, so its block is over.
    RunFor(1);
    EXPECT_TRUE(bridge->canLoadEvent);
}

TEST_F(AdsBridgeTest, InterstitialAttemptsAreBlockedForThirtySeconds) {
    Begin();
    RunFor(0.5);
    analytics->Take();
    bridge->ADSInterstitialShow("无");
    EXPECT_EQ(analytics->Take(), Lines{"插屏统计 插屏事件触发=摘要：无"});
    RunFor(10);
    analytics->Take();
    bridge->ADSInterstitialShow("无");
    EXPECT_TRUE(analytics->Take().empty());
    // The third attempt comes 10 + 21 = 31 s after the first but only 21 s after the refused one,
    // so it also shows that a refused attempt does not start the block again.
    RunFor(21);
    bridge->ADSInterstitialShow("无");
    EXPECT_EQ(analytics->Take(), Lines{"插屏统计 插屏事件触发=摘要：无"});
}

TEST_F(AdsBridgeTest, InterstitialEventsReportInOrder) {
    Begin();
    RunFor(0.5);
    analytics->Take();
    bridge->ADSInterstitialShow("无");
    // Long enough for the interstitial to open and close and for the next one to load; as with
    // videos, the new request is reported before the close.
    RunFor(2.5);
    EXPECT_EQ(
        analytics->Take(),
        (Lines{"插屏统计 插屏事件触发=摘要：无", "插屏统计 插屏展示=摘要：插屏广告被成功显示",
               "插屏统计 本次请求高价插屏=0无", "插屏统计 观看完插屏=摘要：插屏广告被成功关闭",
               "插屏统计 插屏加载=摘要：插屏广告被成功加载"}));
}

}  // namespace
}  // namespace ads_test
