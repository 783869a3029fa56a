/*
 * Runs the game's first scene against a temporary data directory and checks the analytics file it
 * leaves behind. The world is stepped and shut down, the services are reset, and the JSON lines
 * are then flattened to text, so that order and content can be compared as plain strings.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/register_game.h"
#include "platform/ads/ads.h"
#include "platform/analytics/analytics.h"
#include "platform/engine/paths.h"
#include "platform/engine/world.h"
#include "platform/settings/settings.h"

namespace {

namespace fs = std::filesystem;

// "kind name key=value" for every line of the analytics file.
std::vector<std::string> ReadReports(const fs::path& file) {
    std::vector<std::string> reports;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        // Each line must be a whole JSON document: parse throws on a blank or malformed one, which
        // fails the test.
        const auto json = nlohmann::json::parse(line);
        std::string report =
            json["kind"].get<std::string>() + " " + json["name"].get<std::string>();
        for (const auto& [key, value] : json["params"].items())
            report += " " + key + "=" + value.get<std::string>();
        reports.push_back(report);
    }
    return reports;
}

// The game's first scene holds the bridge: a run of it reports the start-up requests, then
// starts analytics, then reports what the default local network answered.
TEST(AdsBridgeInFirstScene, ReportsTheStartUpInOrder) {
    const fs::path previous = engine::DataDir();
    // The process id keeps parallel runs out of each other's directory.
    const fs::path dir =
        fs::temp_directory_path() / ("herocity_ads_first_scene-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    engine::SetDataDir(dir);
    engine::Settings::Reload();
    engine::SetAdsService(nullptr);
    engine::SetAnalyticsService(nullptr);
    {
        engine::World world;
        app::RegisterGameComponents(world.GetRegistry());
        world.LoadSceneNow("Splash");
        // 300 steps of 1/60 s give five simulated seconds for the answers to arrive.
        for (int frame = 0; frame < 300; ++frame) world.Step(1.0f / 60.0f);
        world.Shutdown();
    }
    engine::SetAdsService(nullptr);
    engine::SetAnalyticsService(nullptr);  // closes the file

    const std::vector<std::string> reports = ReadReports(dir / "analytics.jsonl");
    // Five ordered lines plus the two looked up later make seven; the check also keeps begin() + 5
    // within the vector.
    ASSERT_GE(reports.size(), 7u);
    const std::vector<std::string> startUp(reports.begin(), reports.begin() + 5);
    EXPECT_EQ(startUp, (std::vector<std::string>{"event 视频统计 本次请求高价视频=0",
                                                 "event 插屏统计 本次请求高价插屏=0",
                                                 "start herocity-local channel=GooglePlay",
                                                 "page_begin 主页面", "page_end 主页面"}));
    // Searches past the first five only, so the answers may come in either order.
    auto reported = [&](const std::string& text) {
        return std::find(reports.begin() + 5, reports.end(), text) != reports.end();
    };
    EXPECT_TRUE(reported("event 视频统计 视频激励广告被加载=0"));
    EXPECT_TRUE(reported("event 插屏统计 插屏加载=摘要：插屏广告被成功加载"));

    engine::SetDataDir(previous);
    engine::Settings::Reload();
    fs::remove_all(dir);
}

}  // namespace
