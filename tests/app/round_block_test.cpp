// The city run end to end: the authored script has the hero run round the block east of the
// avenue where it spawns, turning the camera at each corner, and come back near its start.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>
#include <vector>

#include "app/game.h"
#include "app/options.h"

namespace {

namespace fs = std::filesystem;

TEST(RoundBlock, TheHeroRunsRoundABlockAndComesBackNearItsStart) {
    const fs::path dir =
        fs::temp_directory_path() / ("herocity-round-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string trace = (dir / "trace.jsonl").string();
    std::string error;
    auto options =
        app::ParseOptions({"--headless", "--scene", "GameScene", "--frames", "1800", "--script",
                           std::string(HEROCITY_ASSET_DIR) + "/scripts/round_block.json", "--trace",
                           trace, "--data-dir", dir.string()},
                          error);
    ASSERT_TRUE(options) << error;
    ASSERT_EQ(app::RunGame(*options), 0);

    std::ifstream in(trace);
    std::string line;
    std::vector<glm::vec2> path;  // the hero on the ground plane, once a second
    while (std::getline(in, line)) {
        const auto j = nlohmann::json::parse(line);
        ASSERT_TRUE(j["hero"].is_object()) << line;
        path.push_back({j["hero"]["x"].get<float>(), j["hero"]["z"].get<float>()});
    }
    fs::remove_all(dir);
    ASSERT_EQ(path.size(), 30u);
    // The spawn point on the avenue.
    const glm::vec2 start{4.0f, -205.0f};
    float farthest = 0.0f;
    bool east = false, north = false, south = false;
    for (const glm::vec2& p : path) {
        farthest = std::max(farthest, glm::distance(p, start));
        east |= p.x > 70.0f;
        north |= p.y > -160.0f;
        south |= p.y < -215.0f;
    }
    EXPECT_GT(farthest, 60.0f);
    // Round the block, not out and back: past its north, east and south sides.
    EXPECT_TRUE(east && north && south);
    EXPECT_LT(glm::distance(path.back(), start), 15.0f)
        << "ends at " << path.back().x << ", " << path.back().y;
}

}  // namespace
