/*
 * Tests traffic cars and the TrafficSystem_2 spawner that puts them on a path, in a small scene
 * with a camera looking along +x. Spawner tests build a path and a container, then watch which
 * waypoint gets a car and when. Car tests place single cars and follow their driving, blocking,
 * damage and removal through TrafficCar, CarCtrl and the nav agent. Many checks sit just before
 * and just after a time limit, so the waits in a test add up and cannot be changed one at a time.
 * The two tests that bake a navmesh point the data directory at the test's folder and put it back
 * at the end.
 */
#include <gtest/gtest.h>

#include "modes/traffic/ai_born_center.h"
#include "modes/traffic/traffic_system_2.h"
#include "platform/engine/log.h"
#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_mesh_settings.h"
#include "tests/modes/traffic_fixture.h"

namespace traffictest {
namespace {

// A car spawner whose path and container are filled before it wakes, as the city builds them.
class TrafficSpawnerTest : public TrafficTest {
  protected:
    // Writes a small car template, then builds the spawner around the given waypoints and returns
    // it running. The holder stays inactive until its path, its container and the template list
    // are in place, since the spawner reads them once it wakes. The new objects replace those in
    // holder and container, so a caller that loops destroys the old holder first.
    TrafficSystem_2* Spawner(const std::vector<glm::vec3>& points,
                             std::vector<std::string> templates = {"Test/Car"}) {
        WriteAsset("templates/Test/Car.json", R"({"object": {"name": "Spawned", "tag": "Car",
            "children": [{"name": "Forward"}, {"name": "Export"}],
            "components": [{"type": "NavMeshAgent"}, {"type": "TrafficCar"}]}})");
        holder = world().CreateObject("TrafficSystem_2_0");
        holder->SetActive(false);
        Path(points, holder);
        container = world().CreateObject("Car");
        container->Transform().SetParent(&holder->Transform());
        auto* spawner = holder->AddComponent<TrafficSystem_2>();
        spawner->Car = std::move(templates);
        holder->SetActive(true);
        return spawner;
    }

    // Root of the current spawner. Destroying it also removes the container and the cars in it, as
    // they are its children.
    engine::SceneObject* holder = nullptr;
    // Parent of the spawned cars, so its children show what a pass has produced.
    engine::SceneObject* container = nullptr;
};

// In front of the camera (+x) a waypoint is seen; behind it (-x) it is not.
constexpr glm::vec3 kSeen1{20, 0, 0}, kSeen2{30, 0, 0}, kUnseen1{-20, 0, 0}, kUnseen2{-30, 0, 0};

TEST_F(TrafficSpawnerTest, SpawnsAtTheLastUnseenWaypointBeforeTheView) {
    struct Case {
        const char* what;
        std::vector<glm::vec3> points;
        int expected;  // waypoint the car starts at, -1 for no car
    };
    // A car needs an unseen waypoint directly followed by a seen one, so that it drives into view.
    // In "unseen, unseen, seen" that is index 1. The third case ends on unseen points and expects
    // no car although its first point is seen, so the search does not wrap from the end to the
    // start.
    const Case cases[] = {
        {"all in view", {kSeen1, kSeen2, kSeen1}, -1},
        {"all out of view", {kUnseen1, kUnseen2, kUnseen1}, -1},
        {"seen only before the unseen ones", {kSeen1, kUnseen1, kUnseen2}, -1},
        {"unseen, unseen, seen", {kUnseen1, kUnseen2, kSeen1}, 1},
        {"seen, unseen, seen", {kSeen1, kUnseen1, kSeen2}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Spawner(c.points);
        Seconds(0.5f);  // the markers are seen at the end of the first frame, before the pass
        const auto& cars = container->Transform().Children();
        // The child is read only if there is one, so the cases that expect no car do not index an
        // empty list.
        engine::SceneObject* car = cars.empty() ? nullptr : &cars[0]->Object();
        EXPECT_LE(cars.size(), 1u);
        if (c.expected < 0) {
            EXPECT_EQ(car, nullptr);
        } else {
            ASSERT_NE(car, nullptr);
            EXPECT_EQ(car->Transform().Parent(), &container->Transform());
            // The position is compared exactly, as the car is placed on the waypoint and has not
            // driven.
            EXPECT_EQ(car->Transform().Position(), c.points[size_t(c.expected)]);
            const TrafficCar* driver = car->GetComponent<TrafficCar>();
            // It stands on the waypoint it was given, so its first step moved on to the next.
            EXPECT_EQ(driver->moveIndex, c.expected + 1);
            EXPECT_EQ(driver->move.Get(), holder->FindChild("_01"));
        }
        // Clears the scene between cases, so the next count starts from an empty container.
        world().Destroy(holder);
        Frames(1);
    }
}

TEST_F(TrafficSpawnerTest, OneCarAPassEveryFiveSecondsUpToThree) {
    // Waypoint 0 is unseen and waypoint 1 is seen, so a pass has a place for a car whenever the
    // cap allows one.
    TrafficSystem_2* spawner = Spawner({kUnseen1, kSeen1, kSeen2});
    Seconds(0.5f);
    EXPECT_EQ(spawner->CarCount(), 1);
    // The running time is 4.9 s here and 5.2 s after the next wait, which brackets the second
    // pass. The later waits reach 10.2 s for the third car and 15.2 s for the pass that the cap
    // stops.
    Seconds(4.4f);
    EXPECT_EQ(spawner->CarCount(), 1);
    Seconds(0.3f);
    EXPECT_EQ(spawner->CarCount(), 2);
    // The spawned cars stand at waypoint 0 (they have no agent to drive), out of sight.
    Seconds(5.0f);
    EXPECT_EQ(spawner->CarCount(), 3);
    Seconds(5.0f);
    EXPECT_EQ(spawner->CarCount(), 3) << "the cap holds";
    // A pass called by hand obeys the same cap as the timed ones.
    EXPECT_EQ(spawner->SpawnPass(), nullptr);
    world().Destroy(&container->Transform().Children()[0]->Object());
    // The destroyed car has to be gone from the count before the next pass is tried.
    Frames(1);
    EXPECT_NE(spawner->SpawnPass(), nullptr) << "a removed car frees its place";
}

TEST_F(TrafficSpawnerTest, ABadPathOrNoTemplatesSpawnNothingAndSaySo) {
    struct Case {
        const char* what;
        std::vector<glm::vec3> points;
        std::vector<std::string> templates;
        const char* report;
    };
    const Case cases[] = {
        {"one waypoint", {kUnseen1}, {"Test/Car"}, "needs two or more"},
        {"no templates", {kUnseen1, kSeen1}, {}, "Car names no template"},
        {"a template that cannot load", {kUnseen1, kSeen1}, {"Test/Missing"}, "Test/Missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Capturing starts before the spawner is built, because a report may already come while it
        // wakes.
        engine::LogCapture log;
        TrafficSystem_2* spawner = Spawner(c.points, c.templates);
        Frames(1);
        // The extra pass by hand shows that a later attempt fails as well, not just the first.
        EXPECT_EQ(spawner->SpawnPass(), nullptr);
        EXPECT_EQ(spawner->CarCount(), 0);
        EXPECT_TRUE(log.Contains(c.report));
        world().Destroy(holder);
        Frames(1);
    }
}

class TrafficCarTest : public TrafficTest {};

// The probe is not symmetric. A moving car stops for another car or the hero but not for a wall,
// whereas a blocked car stays blocked while anything, a wall included, is ahead. The steps walk
// through those states in order, each starting from the one before.
TEST_F(TrafficCarTest, ABlockedCarGoesOnWhenItsProbeClearsAndAWallChangesNothing) {
    engine::SceneObject* car = MakeCar({0, 0, 0});
    auto* driver = car->GetComponent<TrafficCar>();
    auto* agent = car->GetComponent<engine::NavMeshAgent>();
    Frames(2);
    EXPECT_TRUE(driver->canmove);
    EXPECT_EQ(agent->speed, 7.0f);

    engine::SceneObject* wall = Obstacle("Untagged", {0, 1, 4});
    Frames(2);
    EXPECT_TRUE(driver->canmove) << "a wall does not stop a moving car";

    world().Destroy(wall);
    engine::SceneObject* other = MakeCar({0, 0, 6.5f}, 0.0f, "Other");
    // Set to a value other than 0, so the check below shows that being blocked resets it.
    driver->moveTime = 3.0f;
    Frames(2);
    EXPECT_FALSE(driver->canmove) << "a car 1.7 m ahead of the probe";
    EXPECT_EQ(agent->speed, 0.0f);
    EXPECT_EQ(driver->moveTime, 0.0f);

    // The car ahead leaves and a wall takes its place: still blocked.
    world().Destroy(other);
    // The wall is put up in the same frame in which the car is destroyed, so the probe finds no
    // gap between them that would release the driver.
    wall = Obstacle("Untagged", {0, 1, 4});
    Frames(3);
    EXPECT_FALSE(driver->canmove) << "a wall does not release a blocked car";
    EXPECT_EQ(agent->speed, 0.0f);

    world().Destroy(wall);
    Frames(2);  // the next fixed step finds nothing ahead
    EXPECT_TRUE(driver->canmove);
    EXPECT_EQ(agent->speed, 7.0f);

    Obstacle("Player", {0, 1, 5});
    Frames(2);
    EXPECT_FALSE(driver->canmove) << "the hero ahead stops it too";
}

// Here the contact does the stopping: the hero stands beside the car, not ahead of it, and the car
// must start again once he is gone.
TEST_F(TrafficCarTest, TouchingTheHeroStopsTheCarUntilItLeaves) {
    engine::SceneObject* path = Path({{0, 0, 0}, {0, 0, 30}});
    engine::SceneObject* car = MakeCar({0, 0, 0});
    auto* driver = car->GetComponent<TrafficCar>();
    auto* agent = car->GetComponent<engine::NavMeshAgent>();
    driver->move = path;
    engine::SceneObject* hero = world().CreateObject("Hero");
    hero->SetTag("Player");
    hero->Transform().SetPosition({1.3f, 0, 0});  // against the car's right side
    // The centre is raised by 1 so that the controller stands on the ground beside the car's body.
    hero->AddComponent<engine::CharacterController>()->center = {0, 1, 0};
    Frames(3);
    EXPECT_FALSE(driver->canmove);
    EXPECT_EQ(agent->speed, 0.0f);

    hero->Transform().SetPosition({6, 0, 0});
    Frames(3);
    EXPECT_TRUE(driver->canmove) << "the contact ended";
    EXPECT_EQ(agent->speed, 7.0f);
}

TEST_F(TrafficCarTest, WaypointsAreReachedOnTheGroundPlane) {
    // A road along z: every waypoint has x = 0 and y = 0, so a test on (x, y) would take the
    // car through all of them at once. The second one stands on a kerb, 0.15 up.
    engine::SceneObject* path = Path({{0, 0, 0}, {0, 0.15f, 10}, {0, 0, 20}});
    engine::SceneObject* car = MakeCar({0, 0, 0});
    auto* driver = car->GetComponent<TrafficCar>();
    driver->move = path;
    // Half a second is many frames, so a car that skipped through its waypoints would have moved
    // past index 1 by now.
    Seconds(0.5f);
    EXPECT_EQ(driver->moveIndex, 1) << "only the waypoint it stands on is reached";

    // The offset to the waypoint at z = 10 is 0.5 in x and 0.7 in z, about 0.86 on the ground, so
    // it lies within 1 m without being on the spot.
    car->Transform().SetPosition({0.5f, 0, 9.3f});
    Frames(2);
    EXPECT_EQ(driver->moveIndex, 2) << "within 1 m on the ground, whatever the height";
    // Reaching index 2, the last of three, takes the index back to 0 and the car round again.
    car->Transform().SetPosition({0, 0, 20});
    Frames(2);
    EXPECT_EQ(driver->moveIndex, 0) << "wraps after the last waypoint";
}

TEST_F(TrafficCarTest, ACarOnItsSideIsRemovedAndNamed) {
    engine::SceneObject* car = MakeCar({0, 0, 0});
    const engine::Handle<engine::SceneObject> handle(car);
    Frames(1);
    engine::LogCapture log;
    // A quarter turn about z, the car's length, lays it on its side.
    car->Transform().SetEulerAngles({0, 0, 90});
    Frames(2);
    EXPECT_FALSE(handle);
    EXPECT_TRUE(log.Contains("\"Car\": it lies on its side; the car is removed"));
}

TEST_F(TrafficCarTest, ACarOffTheNavmeshIsRemovedAfterASecond) {
    const std::filesystem::path previousData = engine::DataDir();
    engine::SetDataDir(Root() / "navdata");  // the bake's cache goes with the test
    // The box is 1 thick and centred at y = -0.5, so its top is the ground at 0. It reaches 15
    // units from the middle, which leaves the later position at x = 100 well outside.
    Obstacle("Ground", {0, -0.5f, 0}, {30, 1, 30})->SetStatic(true);
    auto* settings = world().CreateObject("Navigation")->AddComponent<engine::NavMeshSettings>();
    settings->cellSize = 0.25f;
    settings->tileSize = 32;
    engine::SceneObject* path = Path({{0, 0, 0}, {0, 0, 10}});
    engine::SceneObject* car = MakeCar({0, 0, -5});
    car->GetComponent<TrafficCar>()->move = path;
    const engine::Handle<engine::SceneObject> handle(car);
    Frames(1);  // bakes
    Seconds(1.0f);
    // The car must have joined the navmesh first; otherwise the removal below could come from a
    // failed start and not from being moved off it.
    ASSERT_TRUE(car->GetComponent<engine::NavMeshAgent>()->IsOnNavMesh());
    EXPECT_GT(car->Transform().Position().z, -5.0f) << "it drives";

    engine::LogCapture log;
    car->Transform().SetPosition({100, 0, 0});  // far off the ground: the agent cannot join
    // The two waits bracket the limit: after 0.9 s the car is still there, after 1.2 s it is gone.
    Seconds(0.9f);
    EXPECT_TRUE(handle);
    Seconds(0.3f);
    EXPECT_FALSE(handle);
    EXPECT_TRUE(log.Contains("its agent is off the navmesh; the car is removed"));
    // The world is shut down while the data directory still points at the test's folder, and only
    // then is the old one restored.
    world().Shutdown();
    engine::SetDataDir(previousData);
}

// Cars drive on the vehicles' own navmesh: a lane between two walls that people fit through is
// no road for them. One placed there is off that navmesh and goes as any car off the navmesh;
// one in the open drives round the walls.
TEST_F(TrafficCarTest, CarsDriveTheVehicleNavmeshAndOneInAnAlleyIsRemoved) {
    const std::filesystem::path previousData = engine::DataDir();
    engine::SetDataDir(Root() / "navdata");
    Obstacle("Ground", {0, -0.5f, 0}, {30, 1, 30})->SetStatic(true);
    Obstacle("Wall", {-1.3f, 1, 0}, {1, 2, 10})->SetStatic(true);
    Obstacle("Wall", {1.3f, 1, 0}, {1, 2, 10})->SetStatic(true);  // a 1.6 m alley along z
    engine::SceneObject* nav = world().CreateObject("Navigation");
    // Bakes one mesh per agent type. The alley's inner faces lie at x = -0.8 and 0.8. A radius of
    // 0.4 leaves a strip 0.8 wide, but a radius of 1.2 needs 2.4 and finds no room, so type 1 has
    // no mesh there.
    for (const auto& [type, radius] : {std::pair{0, 0.4f}, std::pair{1, 1.2f}}) {
        auto* s = nav->AddComponent<engine::NavMeshSettings>();
        s->agentTypeID = type;
        s->agentRadius = radius;
        s->cellSize = 0.2f;
        s->tileSize = 32;
    }
    Frames(1);  // bakes both
    engine::LogCapture log;
    // The last argument puts both cars on agent type 1, the wide one.
    engine::SceneObject* inAlley = MakeCar({0, 0, 0}, 0, "AlleyCar", 1);
    engine::SceneObject* car = MakeCar({-6, 0, -8}, 0, "Car", 1);
    // The straight line between these points runs through the origin, the middle of the alley, so
    // the car has to find a way round to reach the second one.
    car->GetComponent<TrafficCar>()->move = Path({{-6, 0, -8}, {6, 0, 8}});
    const engine::Handle<engine::SceneObject> alley(inAlley);
    auto* agent = car->GetComponent<engine::NavMeshAgent>();
    float nearestToTheAlley = 100;
    for (int i = 0; i < 60 * 6; ++i) {
        Frames(1);
        const glm::vec3 p = car->Transform().Position();
        // The walls reach from z = -5 to 5, so the distance from the centre line matters just in
        // that stretch. The start value of 100 is larger than any x on the ground.
        if (std::abs(p.z) < 5) nearestToTheAlley = std::min(nearestToTheAlley, std::abs(p.x));
    }
    EXPECT_FALSE(alley);
    EXPECT_TRUE(log.Contains(
        "TrafficCar on \"AlleyCar\": its agent is off the navmesh; the car is removed"));
    ASSERT_TRUE(agent->IsOnNavMesh());
    EXPECT_EQ(agent->Navigation(), engine::NavMesh::Find(world(), 1));
    // Also makes the next check meaningful: from z = -8 the car must have come into the measured
    // stretch, so the start value of 100 has been replaced.
    EXPECT_GT(car->Transform().Position().z, -4.0f) << "it drives";
    // The walls' outer faces are at 1.8 from the centre line, so 2.5 leaves 0.7 between them and
    // the car's position.
    EXPECT_GT(nearestToTheAlley, 2.5f) << "never into the alley, nor scraping its walls";
    world().Shutdown();
    engine::SetDataDir(previousData);
}

TEST_F(TrafficCarTest, DamageShowsTheExportEffectsByThreshold) {
    struct Case {
        const char* what;
        std::vector<int> blows;  // out of 100
        std::vector<bool> effects;
    };
    // Effects add up as health falls, and a heavy blow switches on those it passes. Blows of 60
    // and 20 leave 40 and then 20, which shows the first three; 30 and 500 go below 0 and show all
    // four.
    const Case cases[] = {
        {"100% to 50%", {50}, {true, false, false, false}},
        {"to 40% and 20%", {60, 20}, {true, true, true, false}},
        {"one blow from full to 0", {100}, {true, true, true, true}},
        {"beyond 0", {30, 500}, {true, true, true, true}},
        {"a scratch", {10}, {false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::SceneObject* car = MakeCar({-20, 0, 0});
        Frames(1);
        for (int d : c.blows) car->SendMessage("BeAttack", d);
        // Read without a frame in between, so the effects must switch while the blow itself is
        // handled.
        EXPECT_EQ(Effects(*car), c.effects);
        world().Destroy(car);
        Frames(1);
    }
}

TEST_F(TrafficCarTest, ADestroyedCarIsThrownPaysAndLeavesTheCarList) {
    engine::SceneObject* car = MakeCar({-20, 0, 0});
    auto* ctrl = car->GetComponent<CarCtrl>();
    Seconds(0.4f);
    EXPECT_TRUE(game().carList.empty()) << "it registers 0.5 s after its first update";
    Seconds(0.2f);
    ASSERT_EQ(game().carList.size(), 1u);

    // Blows are subtracted without stopping at 0: 100 - 40 gives 60, and 60 - 70 gives -10. The
    // ArticalTag must carry the same number as CarCtrl after each of them.
    car->SendMessage("BeAttack", 40);
    EXPECT_EQ(ctrl->HP, 60);
    EXPECT_EQ(car->GetComponent<ArticalTag>()->helth, 60);
    car->SendMessage("BeAttack", 70);
    EXPECT_EQ(ctrl->HP, -10);
    EXPECT_EQ(car->GetComponent<ArticalTag>()->helth, -10);
    // The driver and the agent are switched off and the body's constraints cleared, so that
    // physics alone moves the wreck.
    EXPECT_FALSE(car->GetComponent<TrafficCar>()->Enabled());
    EXPECT_FALSE(car->GetComponent<engine::NavMeshAgent>()->Enabled());
    EXPECT_EQ(car->GetComponent<engine::Rigidbody>()->constraints, 0);
    EXPECT_TRUE(game().carList.empty());
    EXPECT_EQ(Vars().playerConfig.playerExp, 1);
    EXPECT_EQ(Vars().playerConfig.playerCirValue, 3);

    // The rewards were paid on the way down to 0, so a further blow must change neither the health
    // nor the experience.
    car->SendMessage("BeAttack", 70);
    EXPECT_EQ(ctrl->HP, -10) << "a wreck takes no more hits";
    EXPECT_EQ(Vars().playerConfig.playerExp, 1) << "and pays once";
    Seconds(0.5f);
    EXPECT_GT(car->GetComponent<engine::Rigidbody>()->Velocity().y, 0.1f) << "pushed up";
}

// Follows three cars on one clock. The wreck is destroyed at 1.0 s. The unseen car is still there
// at 4.8 s and gone at 5.2 s. The wreck is there at 5.9 s, 4.9 after its destruction, and gone at
// 6.1 s. The intact car outlasts both because being seen keeps restarting its count.
TEST_F(TrafficCarTest, RemovedFiveSecondsAfterLastSeenOrAfterItsDestructionInView) {
    engine::SceneObject* unseen = MakeCar({-20, 0, 0}, 0.0f, "Unseen");
    engine::SceneObject* intact = MakeCar({20, 0, 0}, 0.0f, "Intact");
    engine::SceneObject* wreck = MakeCar({40, 0, 0}, 0.0f, "Wreck");
    // Handles are taken up front, since the raw pointers are no use once a car has been removed.
    engine::Handle<engine::SceneObject> unseenH(unseen), intactH(intact), wreckH(wreck);
    Seconds(1.0f);
    EXPECT_TRUE(intact->GetComponent<CarCtrl>()->isBeLook);
    EXPECT_FALSE(unseen->GetComponent<CarCtrl>()->isBeLook);
    wreck->SendMessage("BeAttack", 100);
    Seconds(3.8f);
    EXPECT_TRUE(unseenH);
    Seconds(0.4f);
    EXPECT_FALSE(unseenH) << "5 s out of sight";
    Seconds(0.7f);
    EXPECT_TRUE(wreckH);
    Seconds(0.2f);
    EXPECT_FALSE(wreckH) << "5 s after its destruction though seen";
    Seconds(10.0f);
    EXPECT_TRUE(intactH) << "an intact car in view stays";

    // Out of view it counts from when it was last seen.
    eye->Transform().SetEulerAngles({0, -90, 0});
    // The count starts again at the turn of the camera, so the car is there after 4.8 s and gone
    // after 5.2 s, however long it was in view before.
    Seconds(4.8f);
    EXPECT_TRUE(intactH);
    Seconds(0.4f);
    EXPECT_FALSE(intactH);
}

TEST_F(TrafficCarTest, TheSiegeSwitchesTrafficOff) {
    for (GameType mode : {GameType::GTA_GAME, GameType::SIEGE_GAME}) {
        // The mode is set before the centre is activated, because that is when it decides about
        // its children.
        game().GameMode = mode;
        engine::SceneObject* center = world().CreateObject("AiBornCenter");
        // Kept inactive until both children and the component are attached, so that it finds them
        // when it wakes.
        center->SetActive(false);
        for (const char* name : {"Traffic_NPC", "Traffic_Car"})
            world().CreateObject(name)->Transform().SetParent(&center->Transform());
        center->AddComponent<AiBornCenter>();
        center->SetActive(true);
        Frames(1);
        const bool on = mode != GameType::SIEGE_GAME;
        EXPECT_EQ(center->FindChild("Traffic_NPC")->ActiveSelf(), on);
        EXPECT_EQ(center->FindChild("Traffic_Car")->ActiveSelf(), on);
        world().Destroy(center);
        Frames(1);
    }
}

}  // namespace
}  // namespace traffictest
