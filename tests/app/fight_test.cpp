// The fight end to end: the authored fight script steps the brute in among the soldiers that
// the first crime level sends, punches and fires the brute's skills through their keys; the
// trace shows soldiers going down, experience and crime adding up, and the crime level rising.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "app/game.h"
#include "app/options.h"
#include "core/run_config.hpp"

namespace {

namespace fs = std::filesystem;

TEST(Fight, TheScriptedBruteKillsSoldiersAndTheCrimeLevelRises) {
    const fs::path dir =
        fs::temp_directory_path() / ("herocity-fight-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string trace = (dir / "trace.jsonl").string();
    std::string error;
    auto options = app::ParseOptions(
        {"--headless", "--scene", "GameScene", "--crime", "1", "--unlock-skills", "--seconds", "45",
         "--seed", "1", "--script", std::string(HEROCITY_ASSET_DIR) + "/scripts/fight.json",
         "--trace", trace, "--data-dir", dir.string()},
        error);
    ASSERT_TRUE(options) << error;
    const int code = app::RunGame(*options);
    RunConfig::Get() = RunConfig{};  // the run's choices stay with the run
    ASSERT_EQ(code, 0);

    std::ifstream in(trace);
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    fs::remove_all(dir);
    ASSERT_EQ(lines.size(), 45u);
    const nlohmann::json& first = lines.front();
    const nlohmann::json& last = lines.back();

    EXPECT_EQ(first["crimeLevel"], 1);
    EXPECT_GE(last["kills"].get<int>(), 4) << "soldiers killed";
    EXPECT_GT(last["exp"].get<int>(), first["exp"].get<int>()) << "experience paid";
    int crimeRises = 0;
    for (size_t i = 1; i < lines.size(); ++i) {
        crimeRises += lines[i]["crime"].get<int>() > lines[i - 1]["crime"].get<int>();
        EXPECT_GE(lines[i]["kills"].get<int>(), lines[i - 1]["kills"].get<int>());
    }
    EXPECT_GE(crimeRises, 3) << "crime paid kill after kill";
    // A fair fight: the soldiers shot back, and the brute stands at the end.
    EXPECT_LT(last["hp"].get<int>(), first["hp"].get<int>());
    EXPECT_GT(last["hp"].get<int>(), 0);
}

}  // namespace
