/*
 * Tests which waypoints the pavement spawner uses, how it sets up and counts its pedestrians, and
 * whom a moving car runs over. Two small components record what is done to them; the spawner and
 * the car cannot know these test types at compile time, so they reach them through the names
 * registered in Describe. The fixture registers both, writes a Walker template that holds them and
 * wakes a spawner whose path alternates between hidden and visible waypoints.
 */
#include <gtest/gtest.h>

#include "modes/traffic/traffic_system_3.h"
#include "platform/engine/type_builder.h"
#include "tests/modes/traffic_fixture.h"

namespace PedestrianTest {

// The fields of the soldiers' ground mover that the pavement spawner sets.
class GroundPosMove : public engine::Component {
  public:
    // Both flags start true and the template sets no fields, so finding them false in the test
    // proves that the spawner wrote them.
    bool isMovePlayer = true;
    bool isActiveTracking = true;
    engine::Handle<engine::SceneObject> moveDirGroup;
    static void Describe(engine::TypeBuilder<GroundPosMove>& t) {
        t.Name("PedestrianTest.GroundPosMove");
        t.Field("isMovePlayer", &GroundPosMove::isMovePlayer)
            .Field("isActiveTracking", &GroundPosMove::isActiveTracking)
            .Field("moveDirGroup", &GroundPosMove::moveDirGroup);
    }
};

// The soldier animator driver's spawner reference; counts the times it is run over.
class SoldierEnemyAnimCtrl : public engine::Component {
  public:
    engine::Handle<TrafficSystem_3> bornEnemyGroupT;
    int runOver = 0;
    void BeAttackCar() { ++runOver; }
    static void Describe(engine::TypeBuilder<SoldierEnemyAnimCtrl>& t) {
        t.Name("PedestrianTest.SoldierEnemyAnimCtrl");
        t.Field("bornEnemyGroupT", &SoldierEnemyAnimCtrl::bornEnemyGroupT);
        // Registering the method by name is what lets the car call it; runOver is left undescribed
        // because just the tests read it, directly.
        t.Method("BeAttackCar", &SoldierEnemyAnimCtrl::BeAttackCar);
    }
};

}  // namespace PedestrianTest

namespace traffictest {
namespace {

class PedestrianSpawnerTest : public TrafficTest {
  protected:
    PedestrianSpawnerTest() {
        engine::Registry::Global().Register<::PedestrianTest::GroundPosMove>();
        engine::Registry::Global().Register<::PedestrianTest::SoldierEnemyAnimCtrl>();
        // The template has no collider and nothing that moves it, so a walker stays where it was
        // spawned and the tests can compare positions exactly.
        WriteAsset("templates/Test/Walker.json", R"({"object": {"name": "Walker", "tag": "Enemy",
            "components": [{"type": "PedestrianTest.GroundPosMove"},
                           {"type": "PedestrianTest.SoldierEnemyAnimCtrl"}]}})");
        holder = world().CreateObject("TrafficSystem_3_0");
        holder->SetActive(false);
        // Waypoints 0 and 2 out of view, each followed by one in view.
        path = Path({{-20, 0, 0}, {20, 0, 0}, {-30, 0, 0}, {30, 0, 0}}, holder);
        npc = world().CreateObject("Npc");
        npc->Transform().SetParent(&holder->Transform());
        spawner = holder->AddComponent<TrafficSystem_3>();
        spawner->npc = {"Test/Walker"};
        spawner->count = 2;
        holder->SetActive(true);
    }

    engine::SceneObject* holder = nullptr;
    engine::SceneObject* path = nullptr;
    engine::SceneObject* npc = nullptr;
    TrafficSystem_3* spawner = nullptr;
};

TEST_F(PedestrianSpawnerTest, AlternatesItsScanStartAndKeepsToItsCount) {
    Seconds(0.5f);
    ASSERT_EQ(spawner->enemyList.size(), 1u);
    engine::SceneObject* first = spawner->enemyList[0].Get();
    EXPECT_EQ(first->Transform().Position(), glm::vec3(-30, 0, 0))
        << "the first scan starts half-way: waypoint 2";
    EXPECT_EQ(first->Transform().Parent(), &npc->Transform());
    const auto* mover = first->GetComponent<::PedestrianTest::GroundPosMove>();
    EXPECT_FALSE(mover->isMovePlayer);
    EXPECT_FALSE(mover->isActiveTracking);
    EXPECT_EQ(mover->moveDirGroup.Get(), path);
    EXPECT_EQ(first->GetComponent<::PedestrianTest::SoldierEnemyAnimCtrl>()->bornEnemyGroupT.Get(),
              spawner);
    EXPECT_TRUE(spawner->isS) << "flipped after the pass";

    // The total is now 5.5 s: a first pass within the first 0.5 s plus a gap of at most 5 s has
    // always been followed by the second.
    Seconds(5.0f);  // the next pass comes 3 to 5 s later and starts at waypoint 0
    ASSERT_EQ(spawner->enemyList.size(), 2u);
    EXPECT_EQ(spawner->enemyList[1]->Transform().Position(), glm::vec3(-20, 0, 0));

    Seconds(10.0f);
    EXPECT_EQ(spawner->enemyList.size(), 2u) << "count holds";
    world().Destroy(first);
    // Again the longest gap between passes, so at least one pass sees the free place.
    Seconds(5.0f);
    EXPECT_EQ(spawner->enemyList.size(), 2u) << "a destroyed pedestrian's place is taken again";
    // The two children show that the destroyed walker has left the parent and its replacement was
    // put under it.
    EXPECT_EQ(npc->Transform().ChildCount(), 2u);
}

// A car touching a pedestrian while it moves runs it over; a stopped car, a soldier (no NPC)
// or an NPC without the soldier driver is left alone.
TEST_F(PedestrianSpawnerTest, AMovingCarRunsOverThePedestriansItTouches) {
    auto walker = [&](const std::string& name, glm::vec3 at, bool npcTag, bool driver) {
        engine::SceneObject* o = Obstacle("Enemy", at, {0.6f, 1.8f, 0.6f});
        o->SetName(name);
        o->AddComponent<ArticalTag>()->isNPC = npcTag;
        if (driver) o->AddComponent<::PedestrianTest::SoldierEnemyAnimCtrl>();
        return o->GetComponent<::PedestrianTest::SoldierEnemyAnimCtrl>();
    };
    // The car's side is at x = 0.9 and this box reaches in to 1.1 - 0.3 = 0.8, so they overlap by
    // 0.1 m. The soldier mirrors it on the other side, so just the isNPC flag tells the two apart.
    auto* pedestrian = walker("Pedestrian", {1.1f, 0.9f, 1}, true, true);
    auto* soldier = walker("Soldier", {-1.1f, 0.9f, 1}, false, true);
    // Has no run-over counter to check; it is here so that the car also meets an NPC without the
    // method.
    walker("Bystander", {1.1f, 0.9f, -1}, true, false);
    engine::SceneObject* car = MakeCar({0, 0, 0});
    Frames(3);
    EXPECT_GT(pedestrian->runOver, 0);
    EXPECT_EQ(soldier->runOver, 0);

    const int before = pedestrian->runOver;
    Obstacle("Car", {0, 1, 5});  // a car ahead stops it
    Frames(3);
    EXPECT_FALSE(car->GetComponent<TrafficCar>()->canmove);
    // One more hit is allowed for the frame in which the car notices the obstacle; the count taken
    // after that must stay the same.
    EXPECT_LE(pedestrian->runOver, before + 1) << "a car standing still hurts nobody";
    const int stopped = pedestrian->runOver;
    Frames(3);
    EXPECT_EQ(pedestrian->runOver, stopped);
}

}  // namespace
}  // namespace traffictest
