#include "enemies/born_enemy_group.h"

#include <gtest/gtest.h>

#include "tests/enemies/spawner_fixture.h"

namespace spawnertest {
namespace {

// A road group at the origin with two waypoints under "IsBorn", the parent "Npc" and road
// points given per test.
class BornEnemyGroupTest : public SpawnerTestBase {
  protected:
    BornEnemyGroupTest() {
        holder = world().CreateObject("Road");
        holder->SetActive(false);  // filled in before its Awake, as a scene load would
        waypoints = world().CreateObject("IsBorn");
        waypoints->Transform().SetParent(&holder->Transform());
        for (int i = 0; i < 2; ++i) {
            world().CreateObject("Waypoint")->Transform().SetParent(&waypoints->Transform());
        }
        npc = world().CreateObject("Npc");
        npc->Transform().SetParent(&holder->Transform());
        group = holder->AddComponent<BornEnemyGroup>();
    }

    RoadPoint* Road(glm::vec3 position, bool seen) {
        RoadPoint* point = AddRoadPoint(nullptr, position, false);
        point->isBeLook = seen;
        group->roadTaskList.emplace_back(point);
        return point;
    }
    // The spawned objects under "Npc", in order.
    std::vector<std::string> Spawned() const {
        std::vector<std::string> names;
        for (engine::Transform* child : npc->Transform().Children()) {
            if (!child->Object().IsDestroyPending()) names.push_back(child->Object().Name());
        }
        return names;
    }

    engine::SceneObject* holder = nullptr;
    engine::SceneObject* waypoints = nullptr;
    engine::SceneObject* npc = nullptr;
    BornEnemyGroup* group = nullptr;
};

TEST_F(BornEnemyGroupTest, ChoosesAnUnseenPointThenSeenOnesNearerToTheHero) {
    struct Case {
        std::vector<std::pair<float, bool>> points;  // distance from the hero, seen
        int expected;                                // index of the choice, -1 for none
    };
    const Case cases[] = {
        {{{10, true}, {20, true}}, -1},              // every point is seen: nothing
        {{{30, false}, {20, true}, {10, true}}, 2},  // the only unseen one first, then nearer seen
        {{{30, false}, {10, false}}, 0},             // a nearer unseen point does not replace
        {{{10, false}, {20, true}}, 0},              // a seen point farther does not replace
        {{{10, true}, {30, false}, {20, true}}, 2},  // first unseen at 30, then the seen 20
    };
    group->player = &hero();
    for (const Case& c : cases) {
        std::vector<engine::SceneObject*> made;
        group->roadTaskList.clear();
        for (const auto& [distance, seen] : c.points) {
            made.push_back(&Road({distance, 0, 0}, seen)->Object());
        }
        group->ChooseSpawnPoint();
        EXPECT_EQ(group->carBornTrans.Get(), c.expected < 0 ? nullptr : made[c.expected])
            << "case with " << c.points.size() << " points, expected " << c.expected;
        for (engine::SceneObject* o : made) world().Destroy(o);
        Frames(1);
    }
}

TEST_F(BornEnemyGroupTest, AFreeRoamGroupFillsNearTheHeroAndEmptiesWhenHeLeaves) {
    BornEnemyGroup::BornEnemyConfig row;
    row.enemy = {"Test/Soldier"};
    row.enemyCount = 2;
    group->bornEnemyConfig = {row};
    Road({5, 0, 0}, false);
    hero().Transform().SetPosition({100, 0, 0});
    holder->SetActive(true);

    Seconds(5.0f);
    EXPECT_FALSE(group->initNpc);
    EXPECT_TRUE(Spawned().empty()) << "inactive while the hero is far";

    hero().Transform().SetPosition({10, 0, 0});
    Seconds(5.4f);  // the check at 10.3 s finds him; one soldier every 2 s
    EXPECT_TRUE(group->initNpc);
    EXPECT_TRUE(Spawned().empty());
    Seconds(2.1f);
    EXPECT_EQ(Spawned().size(), 1u);
    Seconds(2.0f);
    ASSERT_EQ(Spawned(), (std::vector<std::string>{"Soldier", "Soldier"}));
    for (const auto& handle : group->enemyList) {
        engine::SceneObject* s = handle.Get();
        EXPECT_EQ(s->Transform().Position(), glm::vec3(5, 0, 0));
        const auto* move = s->GetComponent<GroundPosMove>();
        EXPECT_FALSE(move->isMovePlayer) << "a patroller";
        EXPECT_FALSE(move->isActiveTracking);
        EXPECT_EQ(move->moveDirGroup.Get(), waypoints);
        EXPECT_EQ(s->GetComponent<SoldierEnemyAnimCtrl>()->bornEnemyGroup.Get(), group);
    }

    // One soldier switched off (it hears no messages) goes with the other all the same.
    group->enemyList[1]->SetActive(false);
    hero().Transform().SetPosition({100, 0, 0});
    Seconds(10.0f);  // the next check finds him gone
    EXPECT_FALSE(group->initNpc);
    EXPECT_TRUE(Spawned().empty());
    EXPECT_TRUE(group->enemyList.empty());
    EXPECT_EQ(SoldierEnemyAnimCtrl::desThisCalls, 1) << "the live one through its animator driver";
}

TEST_F(BornEnemyGroupTest, AMissionRosterSpawnsInOrderThenStartsTheMission) {
    WriteEnemy("Test/Other", "Other", "");
    const auto row = [](std::vector<std::string> names, int count) {
        BornEnemyGroup::BornEnemyConfig r;
        r.enemy = std::move(names);
        r.enemyCount = count;
        return r;
    };
    group->bornEnemyConfig = {row({"Test/Soldier", "Test/Other"}, 3), row({"Test/Other"}, 0),
                              row({"Test/Other"}, 2)};
    group->isMession = true;
    engine::SceneObject* spot = world().CreateObject("Spot");
    spot->Transform().SetPosition({3, 0, 4});
    group->carBornTrans = spot;
    game().isStaratMession = false;
    holder->SetActive(true);

    Frames(1);
    EXPECT_EQ(Spawned().size(), 1u);
    Seconds(0.2f);
    EXPECT_EQ(Spawned().size(), 2u) << "0.2 s apart";
    Seconds(0.6f);
    EXPECT_FALSE(game().isStaratMession);
    Seconds(0.3f);
    EXPECT_EQ(Spawned(),
              (std::vector<std::string>{"Soldier", "Soldier", "Soldier", "Other", "Other"}));
    EXPECT_TRUE(game().isStaratMession);
    ASSERT_EQ(group->enemyList.size(), 5u);
    const auto* first = group->enemyList[0]->GetComponent<GroundPosMove>();
    EXPECT_TRUE(first->isMovePlayer && first->isActiveTracking) << "row 0 chases the hero";
    EXPECT_EQ(first->moveDirGroup.Get(), waypoints);
    EXPECT_EQ(group->enemyList[4]->Transform().Position(), glm::vec3(3, 0, 4));

    // The mission watches the count; a roster member without a driver that delists it still
    // leaves the count when it is gone.
    world().Destroy(group->enemyList[4].Get());
    Frames(1);
    EXPECT_EQ(group->EnemyCount(), 4);
    for (const auto& handle : group->enemyList) world().Destroy(handle.Get());
    Frames(1);
    EXPECT_EQ(group->EnemyCount(), 0);
}

TEST_F(BornEnemyGroupTest, AMissionGroupWaitsForTheHero) {
    BornEnemyGroup::BornEnemyConfig r;
    r.enemy = {"Test/Soldier"};
    r.enemyCount = 1;
    group->bornEnemyConfig = {r};
    group->isMession = true;
    game().SetPlayer(nullptr);
    game().isStaratMession = false;
    holder->SetActive(true);
    Seconds(1.0f);
    EXPECT_TRUE(Spawned().empty());
    game().SetPlayer(&hero());
    Seconds(0.5f);
    EXPECT_EQ(Spawned().size(), 1u);
    EXPECT_TRUE(game().isStaratMession);
}

}  // namespace
}  // namespace spawnertest
