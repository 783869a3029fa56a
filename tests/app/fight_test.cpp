// The fight end to end: the authored fight script steps the brute in among the soldiers that
// the first crime level sends, punches and fires the brute's skills through their keys; the
// trace shows soldiers going down, experience and crime adding up, and the crime level rising.

#include <gtest/gtest.h>

#include "tests/app/traced_run.h"

namespace {

TEST(Fight, TheScriptedBruteKillsSoldiersAndTheCrimeLevelRises) {
    // Named as a player types it: the game's own script is found by its name.
    const auto lines = apptest::TracedRun(
        {"--headless", "--scene", "GameScene", "--crime", "1", "--unlock-skills", "--seconds", "60",
         "--seed", "1", "--assets", HEROCITY_ASSET_DIR, "--script", "fight.json"},
        "fight");
    ASSERT_EQ(lines.size(), 60u);
    const nlohmann::json& first = lines.front();
    const nlohmann::json& last = lines.back();

    EXPECT_EQ(first["crimeLevel"], 1);
    EXPECT_GE(last["kills"].get<int>(), 12) << "soldiers killed";
    // Experience starts again from 0 at each level up.
    EXPECT_TRUE(last["level"] > first["level"] || last["exp"] > first["exp"]) << "experience paid";
    int crimeRises = 0;
    for (size_t i = 1; i < lines.size(); ++i) {
        crimeRises += lines[i]["crime"].get<int>() > lines[i - 1]["crime"].get<int>();
        EXPECT_GE(lines[i]["kills"].get<int>(), lines[i - 1]["kills"].get<int>());
    }
    EXPECT_GE(crimeRises, 3) << "crime paid kill after kill";
    EXPECT_GE(last["crimeLevel"].get<int>(), 2) << "the crime level went up";
    // A fair fight: the soldiers shot back, and the brute stands at the end.
    EXPECT_LT(last["hp"].get<int>(), first["hp"].get<int>());
    EXPECT_GT(last["hp"].get<int>(), 0);
}

}  // namespace
