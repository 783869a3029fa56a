// The authored crime-level spawner that the game scene places.
#include <gtest/gtest.h>

#include "modes/for_ever_ctrl.h"
#include "tests/enemies/spawner_fixture.h"

namespace spawnertest {
namespace {

using SpawnerContentTest = SpawnerTestBase;

// Reads the authored template instead of building a spawner in code, so the numbers below have to
// change together with the asset.
TEST_F(SpawnerContentTest, TheAuthoredSpawnerHasARowPerCrimeLevelWithRisingSoldiers) {
    // Must come before LoadTemplate, which then finds the game's own template rather than the
    // folder the fixture writes its small test enemies to.
    engine::SetAssetRoot(HEROCITY_ASSET_DIR);
    std::string error;
    engine::SceneObject* original = world().LoadTemplate("PreFabs/BornEnemySystem", &error);
    ASSERT_TRUE(original) << error;
    EXPECT_EQ(original->Name(), "BornEnemySystem") << "the wingmen find it by name";
    EXPECT_TRUE(original->GetComponent<ForEverCtrl>());
    const auto* spawner = original->GetComponent<BornEnemySystem>();
    ASSERT_TRUE(spawner);
    const auto* chooser = spawner->bornEnemyTrans.Get();
    ASSERT_TRUE(chooser);
    EXPECT_EQ(chooser->bornTraffic.Get(), original->FindChild("TrafficSystem_4/BornTraffic"));

    const auto& rows = spawner->enemysInfo.bornEnemyInfo;
    ASSERT_EQ(rows.size(), 5u);
    // Starting at 0 with a strict comparison demands at least one soldier in the first row and
    // more in each later one: 3, 5, 5 would fail at the third.
    int soldiers = 0;
    for (const auto& row : rows) {
        ASSERT_EQ(row.bornE.size(), 5u);
        // Despite its name, enemyTypeIndex is checked as a head count; enemyType holds the
        // template path.
        EXPECT_GT(row.bornE[0].enemyTypeIndex, soldiers) << "level " << row.guiltyLv;
        EXPECT_FALSE(row.bornE[0].enemyType.empty());
        soldiers = row.bornE[0].enemyTypeIndex;
    }
    // Armoured cars from crime level 2, tanks from 3, one helicopter from 4; the siege's top row
    // holds the most.
    const int cars[] = {0, 1, 1, 2, 3}, helicopters[] = {0, 0, 0, 1, 1}, tanks[] = {0, 0, 1, 1, 1};
    // The slot in bornE decides the kind, and the path is checked even where the count is 0.
    for (int level = 0; level < 5; ++level) {
        SCOPED_TRACE(level + 1);
        EXPECT_EQ(rows[level].bornE[2].enemyTypeIndex, cars[level]);
        EXPECT_EQ(rows[level].bornE[2].enemyType, "PreFabs/Enemy/ArmoredCar");
        EXPECT_EQ(rows[level].bornE[3].enemyTypeIndex, helicopters[level]);
        EXPECT_EQ(rows[level].bornE[3].enemyType, "PreFabs/Enemy/Helicopter");
        EXPECT_EQ(rows[level].bornE[4].enemyTypeIndex, tanks[level]);
        EXPECT_EQ(rows[level].bornE[4].enemyType, "PreFabs/Enemy/Tank");
    }
    EXPECT_EQ(spawner->enemysInfo.timeJudgeEnemtCount, 5.0f);
}

}  // namespace
}  // namespace spawnertest
