/*
 * Builds the Downtown city in a scene and checks the enemy spawners placed under its root object.
 * The first half looks at the BornEnemySystem object: its spawn table and its link to the city's
 * own TrafficSystem_4. The second half walks the children of BornEnemyGroups side by side with the
 * layout's patrols, matched by index, so both must be in the same order.
 */
#include <gtest/gtest.h>

#include "enemies/born_enemy_group.h"
#include "enemies/born_enemy_system.h"
#include "enemies/traffic_system_4.h"
#include "modes/for_ever_ctrl.h"
#include "tests/modes/city_fixture.h"

namespace {

using citytest::CityTest;

TEST_F(CityTest, TheCitysSpawnersTakeTheirTablesFromTheTemplates) {
    CityGenerator& g = MakeCity("Downtown");
    EXPECT_TRUE(g.Problems().empty());
    engine::SceneObject& city = g.Object();

    engine::SceneObject* holder = city.FindChild("BornEnemySystem");
    ASSERT_TRUE(holder);
    const auto* system = holder->GetComponent<BornEnemySystem>();
    ASSERT_TRUE(system);
    EXPECT_TRUE(holder->GetComponent<ForEverCtrl>());
    ASSERT_EQ(system->enemysInfo.bornEnemyInfo.size(), 5u);
    EXPECT_EQ(system->enemysInfo.bornEnemyInfo[0].bornE[0].enemyType, "PreFabs/Enemy/Soldier");
    EXPECT_EQ(system->bornEnemyTrans.Get(),
              city.FindChild("TrafficSystem_4")->GetComponent<TrafficSystem_4>())
        << "enemies enter at the city's own entry points";

    const engine::SceneObject* groups = city.FindChild("BornEnemyGroups");
    ASSERT_TRUE(groups);
    const auto& patrols = g.Layout().patrols;
    // The counts must agree before the loop, because one index serves both the patrols and the
    // groups' children.
    ASSERT_EQ(groups->Transform().ChildCount(), patrols.size());
    for (size_t i = 0; i < patrols.size(); ++i) {
        const engine::SceneObject& o = groups->Transform().Child(i)->Object();
        SCOPED_TRACE(o.Name());
        const auto* group = o.GetComponent<BornEnemyGroup>();
        ASSERT_TRUE(group);
        EXPECT_FALSE(group->isMession);
        EXPECT_GE(group->bornEnemyConfig.size(), 6u) << "a row per crime level 0 to 5";
        const engine::SceneObject* points = o.FindChild("IsBorn");
        ASSERT_TRUE(points);
        ASSERT_EQ(group->roadTaskList.size(), points->Transform().ChildCount());
        // Moved to the middle of its points (where the hero's distance is taken), which stay.
        glm::vec3 centre{0.0f};
        for (size_t k = 0; k < patrols[i].points.size(); ++k) {
            // This is the world position, not the local one, so a group that moves to its centre
            // has to shift its points back by the same amount.
            const glm::vec3 at = points->Transform().Child(k)->Position();
            EXPECT_LT(glm::distance(at, patrols[i].points[k]), 1e-3f);
            centre += at;
        }
        centre /= static_cast<float>(patrols[i].points.size());
        EXPECT_LT(glm::distance(o.Transform().Position(), centre), 1e-3f);
    }
}

}  // namespace
