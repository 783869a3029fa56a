#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ads/ads_bridge.h"
#include "core/game_manager.h"
#include "platform/ads/local_ad_network.h"
#include "platform/analytics/analytics.h"
#include "platform/engine/file_io.h"
#include "platform/engine/paths.h"
#include "platform/engine/world.h"
#include "platform/settings/settings.h"

namespace ads_test {

/// Records analytics calls as short lines: "视频统计 本次请求高价视频=0", "start APP GooglePlay".
class RecordingAnalytics final : public engine::Analytics {
  public:
    void Start(std::string_view appId, std::string_view channel) override {
        Add("start " + std::string(appId) + " " + std::string(channel));
    }
    void PageBegin(std::string_view page) override { Add("page_begin " + std::string(page)); }
    void PageEnd(std::string_view page) override { Add("page_end " + std::string(page)); }
    void Event(std::string_view name, int count, const engine::AnalyticsParams& params) override {
        std::string line(name);
        for (const auto& [key, value] : params) line += " " + key + "=" + value;
        if (count != 1) line += " count=" + std::to_string(count);
        Add(line);
    }
    /// Adds a line of the test's own (a reward action ran), to check the order.
    void Add(std::string line) {
        std::lock_guard lock(mutex_);
        lines_.push_back(std::move(line));
    }
    /// The lines since the last call.
    std::vector<std::string> Take() {
        std::lock_guard lock(mutex_);
        return std::exchange(lines_, {});
    }

  private:
    std::mutex mutex_;
    std::vector<std::string> lines_;
};

/// A world with an ad bridge on a local network driven by a hand clock that follows the frames:
/// before every frame, everything the network has due by then is delivered.
class AdsBridgeTest : public testing::Test {
  protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    /// Unit ids of the test: "v" or "i", then h/m/l for the tier, then "" / 1 / 2; then the
    /// test's own changes.
    std::string SettingsJson() const {
        nlohmann::json ads = {
            {"videoTestId", "vt"}, {"interstitialTestId", "it"}, {"analyticsAppId", "app"}};
        const std::pair<const char*, const char*> tiers[] = {
            {"videoIDHight", "vh"},         {"videoIDMiddle", "vm"},
            {"videoIdLow", "vl"},           {"interstitialIDHight", "ih"},
            {"interstitialIDMiddle", "im"}, {"interstitialIDLow", "il"}};
        for (auto [field, id] : tiers)
            for (const char* n : {"", "1", "2"}) ads[field + std::string(n)] = id + std::string(n);
        ads.update(adsChanges);
        return nlohmann::json{{"ads", ads}}.dump();
    }

    void SetUp() override {
        previousDataDir_ = engine::DataDir();
        dataDir_ = std::filesystem::temp_directory_path() /
                   ("herocity_ads_" +
                    std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dataDir_);
        engine::SetDataDir(dataDir_);
    }

    /// Starts the bridge on a network with these fill rates (unit id -> rate, others 1); test
    /// mode comes from the configuration's flag.
    void Begin(std::vector<engine::AdFillRate> fillRates = {},
               engine::AdViewer viewer = engine::AdViewer::Watch, bool isTasking = false) {
        engine::WriteFileAtomic(dataDir_ / "settings.json", SettingsJson());
        engine::Settings::Reload();
        bool& flag = BaseMonoManager::GameManager::Instance()->Vars().gameConfig.isTasking;
        savedIsTasking_ = flag;
        flag = isTasking;
        engine::LocalAdNetworkSettings settings;
        settings.loadSeconds = 0.5;
        settings.countdownSeconds = 2;
        settings.closeEarlySeconds = 0.5;
        settings.fillRates = std::move(fillRates);
        network = std::make_shared<engine::LocalAdNetwork>(settings, viewer, clock);
        engine::SetAdsService(network);
        engine::SetAnalyticsService(analytics);
        bridge = world.CreateObject("AdsBridge")->AddComponent<AdsBridge>();
        Frames(1);
    }
    void TearDown() override {
        BaseMonoManager::GameManager::Instance()->Vars().gameConfig.isTasking = savedIsTasking_;
        world.Shutdown();
        engine::SetAdsService(nullptr);
        engine::SetAnalyticsService(nullptr);
        engine::SetDataDir(previousDataDir_);
        engine::Settings::Reload();
        std::filesystem::remove_all(dataDir_);
    }

    /// Runs frames; each first lets the network raise what is due by the frame's start.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            clock->Set(world.GetClock().unscaledTime);
            network->WaitForDue();
            world.Step(kFrame);
        }
    }
    /// Runs frames covering `seconds`, plus one to handle what arrived last.
    void RunFor(double seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5) + 1); }

    nlohmann::json adsChanges = nlohmann::json::object();  ///< applied over the test's settings
    std::shared_ptr<engine::ManualAdClock> clock = std::make_shared<engine::ManualAdClock>();
    std::shared_ptr<engine::LocalAdNetwork> network;
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    engine::World world;
    AdsBridge* bridge = nullptr;

  private:
    std::filesystem::path previousDataDir_, dataDir_;
    bool savedIsTasking_ = true;
};

}  // namespace ads_test
