/*
 * Drives the local ad network through load, show and close on a hand-moved clock, so that seconds
 * of ad time pass without waiting. An ad is created with callbacks from a Recorder; the network
 * raises them on its worker thread, and the test reads them after Advance has moved the clock and
 * waited for the work that fell due. The tests cover fill rates, the viewer kinds, house ads drawn
 * by a presenter, ads and networks destroyed in either order, and repeatable random fills.
 */
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads/local_ad_network.h"

namespace {

using engine::AdEvents;
using engine::AdViewer;
using engine::LocalAdNetwork;
using engine::LocalAdNetworkSettings;
using engine::ManualAdClock;

// Collects what an ad raised, and on which thread.
class Recorder {
  public:
    // The callbacks hold a pointer to this recorder, so it must outlive the ads that use them. The
    // tests declare the recorder before its ads, which are then destroyed first.
    AdEvents Events(bool withFailure = true) {
        AdEvents events;
        events.loaded = [this] { Add("loaded"); };
        if (withFailure) events.failedToLoad = [this](const std::string&) { Add("failed"); };
        events.opening = [this] { Add("opening"); };
        events.earnedReward = [this] { Add("reward"); };
        events.closed = [this] { Add("closed"); };
        return events;
    }
    // Hands over the events so far and empties the list, so each check sees only what came since
    // the last one. The thread list is not cleared.
    std::vector<std::string> Take() {
        std::lock_guard lock(mutex_);
        return std::exchange(events_, {});
    }
    std::vector<std::thread::id> Threads() {
        std::lock_guard lock(mutex_);
        return threads_;
    }

  private:
    // Runs on the network's worker while the test thread may be reading, hence the lock.
    void Add(std::string event) {
        std::lock_guard lock(mutex_);
        events_.push_back(std::move(event));
        threads_.push_back(std::this_thread::get_id());
    }
    std::mutex mutex_;
    std::vector<std::string> events_;
    std::vector<std::thread::id> threads_;
};

struct Network {
    explicit Network(AdViewer viewer, double defaultFill = 1.0)
        : clock(std::make_shared<ManualAdClock>()), network(Settings(defaultFill), viewer, clock) {}

    static LocalAdNetworkSettings Settings(double defaultFill) {
        LocalAdNetworkSettings settings;
        settings.loadSeconds = 0.5;
        settings.countdownSeconds = 5;
        settings.closeEarlySeconds = 1;
        settings.defaultFillRate = defaultFill;
        // A unit listed here uses its own rate; another id falls back to the default rate. The
        // seed is left alone, so each Network starts with the same one.
        settings.fillRates = {{"empty", 0.0}, {"full", 1.0}};
        return settings;
    }
    // The wait matters: without it the test could read the recorder before the worker has raised
    // its events. Advance(0) moves no time and just lets the worker handle what is already due.
    void Advance(double seconds) {
        clock->Advance(seconds);
        network.WaitForDue();
    }

    // Declared before the network because members are initialised in this order and the network is
    // built from the clock.
    std::shared_ptr<ManualAdClock> clock;
    LocalAdNetwork network;
};

TEST(LocalAdNetwork, LoadsAnswerAfterTheDelayByFillRateOnTheWorker) {
    Network net(AdViewer::Watch, 0.0);
    Recorder full, empty, other;
    auto fullAd = net.network.CreateRewarded("full", full.Events());
    auto emptyAd = net.network.CreateRewarded("empty", empty.Events());
    auto otherAd = net.network.CreateInterstitial("other", other.Events());  // default rate 0
    fullAd->Load();
    emptyAd->Load();
    otherAd->Load();

    // 0.4 s is short of the 0.5 s load time, so no answer may come yet; the next 0.1 s reaches it
    // exactly.
    net.Advance(0.4);
    EXPECT_TRUE(full.Take().empty());
    EXPECT_FALSE(fullAd->IsLoaded());

    net.Advance(0.1);
    EXPECT_EQ(full.Take(), std::vector<std::string>{"loaded"});
    EXPECT_EQ(empty.Take(), std::vector<std::string>{"failed"});
    EXPECT_EQ(other.Take(), std::vector<std::string>{"failed"});
    EXPECT_TRUE(fullAd->IsLoaded());
    EXPECT_FALSE(emptyAd->IsLoaded());
    ASSERT_EQ(full.Threads().size(), 1u);
    // Callbacks come on the worker, not on the thread that called Load, so game code has to expect
    // them there.
    EXPECT_EQ(full.Threads()[0], net.network.WorkerId());
    EXPECT_NE(full.Threads()[0], std::this_thread::get_id());
}

TEST(LocalAdNetwork, ViewersDecideRewardAndCloseTime) {
    // The presenter is global, not part of a Network, so one set elsewhere would change the House
    // case.
    engine::SetHouseAdPresenter(nullptr);  // the house viewer closes at the countdown's end
    struct Case {
        AdViewer viewer;
        bool rewarded;
        std::vector<std::string> atOpen, atEnd;
        // Seconds from Show to the end: the countdown of 5, or closeEarlySeconds of 1 for the
        // viewer that closes early and so earns no reward.
        double endAfter;
    };
    const std::vector<Case> cases{
        {AdViewer::Watch, true, {"opening"}, {"reward", "closed"}, 5},
        {AdViewer::House, true, {"opening"}, {"reward", "closed"}, 5},
        {AdViewer::Close, true, {"opening"}, {"closed"}, 1},
        {AdViewer::Watch, false, {"opening"}, {"closed"}, 5},  // interstitials never reward
    };
    for (const Case& c : cases) {
        Network net(c.viewer);
        Recorder recorder;
        auto ad = c.rewarded ? net.network.CreateRewarded("full", recorder.Events())
                             : net.network.CreateInterstitial("full", recorder.Events());
        ad->Load();
        net.Advance(0.5);
        EXPECT_EQ(recorder.Take(), std::vector<std::string>{"loaded"});

        ad->Show();
        net.Advance(0);
        EXPECT_EQ(recorder.Take(), c.atOpen);
        EXPECT_FALSE(ad->IsLoaded());
        ad->Show();  // already on screen: ignored
        // Just before the end nothing may have come: neither an early reward nor a second
        // "opening" from the repeated Show.
        net.Advance(c.endAfter - 0.01);
        EXPECT_TRUE(recorder.Take().empty());
        net.Advance(0.01);
        EXPECT_EQ(recorder.Take(), c.atEnd);
    }
}

TEST(LocalAdNetwork, DrawnHouseAdEndsWhenClosedAndRewardsOnlyAWatchedEnd) {
    std::vector<engine::HouseAdShow> shows;
    engine::SetHouseAdPresenter(
        [&shows](engine::HouseAdShow show) { shows.push_back(std::move(show)); });
    for (bool watched : {true, false}) {
        Network net(AdViewer::House);
        Recorder recorder;
        auto ad = net.network.CreateRewarded("full", recorder.Events());
        ad->Load();
        net.Advance(0.5);
        recorder.Take();
        ad->Show();
        net.Advance(0);
        ASSERT_EQ(shows.size(), 1u);
        EXPECT_TRUE(shows[0].rewarded);
        EXPECT_EQ(shows[0].countdownSeconds, 5);
        EXPECT_EQ(recorder.Take(), std::vector<std::string>{"opening"});
        // Six times the countdown passes, so the countdown alone does not end an ad that a
        // presenter draws.
        net.Advance(30);
        EXPECT_TRUE(recorder.Take().empty()) << "stays up until the player closes it";
        shows[0].finish(watched);
        shows[0].finish(watched);  // a second press does nothing
        // finish only leads to the events; they are read after the worker has had its turn.
        net.Advance(0);
        const std::vector<std::string> expected = watched
                                                      ? std::vector<std::string>{"reward", "closed"}
                                                      : std::vector<std::string>{"closed"};
        EXPECT_EQ(recorder.Take(), expected);
        // The next round again expects exactly one show.
        shows.clear();
    }
    // The presenter holds a reference to the local list, so it must not stay set after this test.
    engine::SetHouseAdPresenter(nullptr);
}

TEST(LocalAdNetwork, NoFillViewerAndUnsubscribedFailures) {
    Network net(AdViewer::NoFill);
    Recorder recorder;
    // The unit's own fill rate is 1.0, yet the NoFill viewer makes the load fail. With
    // failedToLoad left empty the network must skip the call, since calling an empty std::function
    // throws.
    auto ad = net.network.CreateRewarded("full", recorder.Events(/*withFailure=*/false));
    ad->Load();
    ad->Show();  // nothing loaded: ignored
    net.Advance(10);
    EXPECT_TRUE(recorder.Take().empty());
    EXPECT_FALSE(ad->IsLoaded());
    ad->Load();  // idle again, so a new request is taken
    Recorder second;
    auto other = net.network.CreateRewarded("full", second.Events());
    other->Load();
    net.Advance(0.5);
    // The worker still answers after the failure that had no handler.
    EXPECT_EQ(second.Take(), std::vector<std::string>{"failed"});
}

TEST(LocalAdNetwork, DestroyedAdsStaySilentAndMayOutliveTheNetwork) {
    Recorder recorder;
    std::unique_ptr<engine::Ad> kept;
    {
        Network net(AdViewer::Watch);
        auto ad = net.network.CreateRewarded("full", recorder.Events());
        ad->Load();
        // Destroyed with its load still pending. Both ads share the recorder, so the single
        // "loaded" below can only be the kept ad's.
        ad.reset();
        kept = net.network.CreateRewarded("full", recorder.Events());
        kept->Load();
        net.Advance(1);
        EXPECT_EQ(recorder.Take(), std::vector<std::string>{"loaded"});
        kept->Show();
        net.Advance(0);
        // The close is due 5 s after Show, so it is still pending when the network is destroyed at
        // the end of this block.
        EXPECT_EQ(recorder.Take(), std::vector<std::string>{"opening"});
    }
    // The network is gone: the pending close is dropped and new calls do nothing.
    kept->Load();
    kept->Show();
    EXPECT_FALSE(kept->IsLoaded());
    EXPECT_TRUE(recorder.Take().empty());
}

TEST(LocalAdNetwork, SeededFillDrawsRepeat) {
    auto draws = [] {
        Network net(AdViewer::Watch, 0.5);
        Recorder recorder;
        std::vector<std::unique_ptr<engine::Ad>> ads;
        for (int i = 0; i < 16; ++i) {
            // "half" has no rate of its own, so the default of 0.5 applies and each load is a
            // draw.
            ads.push_back(net.network.CreateRewarded("half", recorder.Events()));
            ads.back()->Load();
        }
        net.Advance(0.5);
        return recorder.Take();
    };
    const auto first = draws();
    // Two fresh networks given the same loads in the same order must give the same sequence, not
    // just the same totals. The counts below rule out a draw that always answers alike.
    EXPECT_EQ(first, draws());
    EXPECT_NE(std::count(first.begin(), first.end(), "loaded"), 0);
    EXPECT_NE(std::count(first.begin(), first.end(), "failed"), 0);
}

}  // namespace
