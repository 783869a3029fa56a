// The city run end to end: the authored script has the hero run round the block east of the
// avenue where it spawns, turning the camera at each corner, and come back near its start.

#include <gtest/gtest.h>

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <vector>

#include "tests/app/traced_run.h"

namespace {

TEST(RoundBlock, TheHeroRunsRoundABlockAndComesBackNearItsStart) {
    const auto lines =
        apptest::TracedRun({"--headless", "--scene", "GameScene", "--frames", "1800", "--script",
                            std::string(HEROCITY_ASSET_DIR) + "/scripts/round_block.json"},
                           "round");
    std::vector<glm::vec2> path;  // the hero on the ground plane, once a second
    for (const auto& j : lines) {
        ASSERT_TRUE(j["hero"].is_object()) << j;
        path.push_back({j["hero"]["x"].get<float>(), j["hero"]["z"].get<float>()});
    }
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
