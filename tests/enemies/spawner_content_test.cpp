// The authored crime-level spawner that the game scene places.
#include <gtest/gtest.h>

#include "modes/for_ever_ctrl.h"
#include "tests/enemies/spawner_fixture.h"

namespace spawnertest {
namespace {

using SpawnerContentTest = SpawnerTestBase;

TEST_F(SpawnerContentTest, TheAuthoredSpawnerHasARowPerCrimeLevelWithRisingSoldiers) {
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
    int soldiers = 0;
    for (const auto& row : rows) {
        ASSERT_EQ(row.bornE.size(), 5u);
        EXPECT_GT(row.bornE[0].enemyTypeIndex, soldiers) << "level " << row.guiltyLv;
        EXPECT_FALSE(row.bornE[0].enemyType.empty());
        soldiers = row.bornE[0].enemyTypeIndex;
        for (int vehicle : {2, 3, 4}) EXPECT_EQ(row.bornE[vehicle].enemyTypeIndex, 0);
    }
    EXPECT_EQ(spawner->enemysInfo.timeJudgeEnemtCount, 5.0f);
}

}  // namespace
}  // namespace spawnertest
