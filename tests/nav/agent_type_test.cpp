#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_mesh_settings.h"
#include "platform/nav/register_nav_components.h"
#include "tests/physics/physics_fixture.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>

namespace navtest {
namespace {

constexpr int kPeople = 0;
constexpr int kVehicles = 1;

// A 30 x 30 m floor with a wall across the middle (x = 0, z from -10 to 10) that has a 1.6 m gap
// at z = 0: wide enough for a person (radius 0.4), too narrow for a car (radius 1.2), which has
// to go round the wall's end. Baked with the data folder in the test's own directory.
class AgentTypeTest : public physicstest::PhysicsTest {
  protected:
    AgentTypeTest() {
        engine::RegisterNavComponents(world().GetRegistry());
        previousData_ = engine::DataDir();
        engine::SetDataDir(Root() / "data");
        StaticBox("Floor", {0, -0.5f, 0}, {30, 1, 30});
        StaticBox("WallSouth", {0, 1, -5.4f}, {1, 2, 9.2f});
        StaticBox("WallNorth", {0, 1, 5.4f}, {1, 2, 9.2f});
    }
    ~AgentTypeTest() override { engine::SetDataDir(previousData_); }

    void StaticBox(const std::string& name, glm::vec3 at, glm::vec3 size) {
        Box(name, at, size)->Object().SetStatic(true);
    }

    static void Configure(engine::NavMeshSettings& s, int type, float radius) {
        s.agentTypeID = type;
        s.agentRadius = radius;
        s.cellSize = 0.2f;
        s.tileSize = 32;
    }

    /// Both types' settings on one object, and the frame whose start pass bakes them.
    void Bake(float vehicleRadius = 1.2f) {
        engine::SceneObject* o = world().CreateObject("Navigation");
        Configure(*o->AddComponent<engine::NavMeshSettings>(), kPeople, 0.4f);
        Configure(*o->AddComponent<engine::NavMeshSettings>(), kVehicles, vehicleRadius);
        Frames(1);
    }

    engine::NavMesh& nav(int type) { return engine::NavMesh::Of(world(), type); }

    engine::NavMeshAgent* Agent(const std::string& name, glm::vec3 at, int type, float radius) {
        engine::SceneObject* o = world().CreateObject(name);
        o->Transform().SetPosition(at);
        auto* a = o->AddComponent<engine::NavMeshAgent>();
        a->SetEnabled(false);  // the type is read as the agent is enabled
        a->agentTypeID = type;
        a->radius = radius;
        a->SetEnabled(true);
        return a;
    }

    static float FarthestFromTheGap(const std::vector<glm::vec3>& corners) {
        float z = 0;
        for (const glm::vec3& c : corners) z = std::max(z, std::abs(c.z));
        return z;
    }

    std::vector<std::string> CacheFiles() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(Root() / "data" / "navmesh"))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::filesystem::path previousData_;
};

TEST_F(AgentTypeTest, PeopleTakeTheGapAndCarsGoRoundTheWall) {
    Bake();
    ASSERT_TRUE(nav(kPeople).IsReady());
    ASSERT_TRUE(nav(kVehicles).IsReady());
    EXPECT_NE(&nav(kPeople), &nav(kVehicles));
    EXPECT_EQ(nav(kVehicles).AgentTypeID(), kVehicles);
    std::vector<glm::vec3> corners;
    ASSERT_TRUE(nav(kPeople).CalculatePath({-5, 0, 0}, {5, 0, 0}, corners));
    EXPECT_LT(FarthestFromTheGap(corners), 1.0f) << "straight through the gap";
    ASSERT_TRUE(nav(kVehicles).CalculatePath({-5, 0, 0}, {5, 0, 0}, corners));
    EXPECT_GT(FarthestFromTheGap(corners), 10.5f) << "round the end of the wall";
    glm::vec3 onMesh;
    EXPECT_TRUE(nav(kPeople).SamplePosition({0, 0, 0}, onMesh, 0.3f));
    EXPECT_FALSE(nav(kVehicles).SamplePosition({0, 0, 0}, onMesh, 0.3f)) << "no car fits the gap";

    // One of each in one world: each joins its own navmesh and crowd and drives its own way.
    engine::NavMeshAgent* walker = Agent("Walker", {-5, 0, 0}, kPeople, 0.4f);
    engine::NavMeshAgent* car = Agent("Car", {-5, 0, 3}, kVehicles, 1.1f);
    ASSERT_TRUE(walker->IsOnNavMesh());
    ASSERT_TRUE(car->IsOnNavMesh());
    EXPECT_EQ(walker->Navigation(), &nav(kPeople));
    EXPECT_EQ(car->Navigation(), &nav(kVehicles));
    EXPECT_EQ(nav(kPeople).AgentCount(), 1u);
    EXPECT_EQ(nav(kVehicles).AgentCount(), 1u);
    car->speed = 6;
    ASSERT_TRUE(walker->SetDestination({5, 0, 0}));
    ASSERT_TRUE(car->SetDestination({5, 0, 3}));
    float walkerWidest = 0, carWidest = 0;
    for (int i = 0; i < 60 * 12; ++i) {
        Frames(1);
        walkerWidest = std::max(walkerWidest, std::abs(walker->Transform().Position().z));
        carWidest = std::max(carWidest, std::abs(car->Transform().Position().z));
    }
    EXPECT_TRUE(walker->Reached());
    EXPECT_TRUE(car->Reached());
    EXPECT_LT(walkerWidest, 1.0f);
    EXPECT_GT(carWidest, 10.5f);
    std::vector<int> types;
    size_t atGoal = 0;
    engine::NavMesh::ForEachType(world(), [&](const engine::NavMesh& n) {
        types.push_back(n.AgentTypeID());
        atGoal += n.AgentsAtGoal();
    });
    EXPECT_EQ(types, (std::vector<int>{kPeople, kVehicles}));
    EXPECT_EQ(atGoal, 2u) << "the run's summary counts the agents of every type";

    // Disabled, an agent leaves its own type's crowd; a type changed meanwhile counts when it is
    // enabled again.
    car->SetEnabled(false);
    EXPECT_EQ(nav(kVehicles).AgentCount(), 0u);
    car->agentTypeID = kPeople;
    car->SetEnabled(true);
    EXPECT_EQ(nav(kPeople).AgentCount(), 2u);
    EXPECT_EQ(car->Navigation(), &nav(kPeople));
}

// Planned on different navmeshes, a person and a car still steer round each other.
TEST_F(AgentTypeTest, AgentsOfDifferentTypesGiveWayToEachOther) {
    Bake();
    engine::NavMeshAgent* walker = Agent("Walker", {-8, 0, -12.5f}, kPeople, 0.4f);
    engine::NavMeshAgent* car = Agent("Car", {8, 0, -12.5f}, kVehicles, 1.1f);
    ASSERT_TRUE(walker->SetDestination({8, 0, -12.5f}));
    ASSERT_TRUE(car->SetDestination({-8, 0, -12.5f}));
    float closest = 100;
    for (int i = 0; i < 60 * 8; ++i) {
        Frames(1);
        closest = std::min(
            closest, glm::distance(walker->Transform().Position(), car->Transform().Position()));
    }
    EXPECT_TRUE(walker->Reached());
    EXPECT_TRUE(car->Reached());
    EXPECT_GT(closest, 1.2f) << "head on, and neither drove through the other";
}

TEST_F(AgentTypeTest, EachTypeHasItsOwnCacheFile) {
    Bake();
    EXPECT_EQ(nav(kPeople).BakesRun(), 1);
    EXPECT_EQ(nav(kVehicles).BakesRun(), 1);
    const std::vector<std::string> files = CacheFiles();
    ASSERT_EQ(files.size(), 2u);
    // The default type's name is the one caches have always had; the others carry their type.
    EXPECT_EQ(files[0].size(), std::string("0123456789abcdef.navmesh").size()) << files[0];
    EXPECT_EQ(files[1].rfind("type1-", 0), 0u) << files[1];

    // The same scene in a new world takes both from the cache.
    const engine::NavGeometry geometry = engine::GatherStaticGeometry(world());
    engine::NavBakeParams people, vehicles;
    people.agentRadius = 0.4f;
    vehicles.agentRadius = 1.2f;
    vehicles.agentTypeID = kVehicles;
    for (engine::NavBakeParams* p : {&people, &vehicles}) {
        p->cellSize = 0.2f;
        p->tileSize = 32;
    }
    {
        engine::World again;
        engine::NavMesh& a = engine::NavMesh::Of(again, kPeople);
        engine::NavMesh& b = engine::NavMesh::Of(again, kVehicles);
        a.Bake(geometry, people);
        b.Bake(geometry, vehicles);
        a.WaitForBake();
        b.WaitForBake();
        EXPECT_TRUE(a.LoadedFromCache());
        EXPECT_TRUE(b.LoadedFromCache());
        EXPECT_EQ(a.PolygonCount(), nav(kPeople).PolygonCount());
        EXPECT_EQ(b.PolygonCount(), nav(kVehicles).PolygonCount());
        world().MakeCurrent();
    }
    // Wider cars: their navmesh is baked again, the people's still comes from the cache.
    vehicles.agentRadius = 1.4f;
    nav(kVehicles).Bake(geometry, vehicles);
    nav(kVehicles).WaitForBake();
    EXPECT_EQ(nav(kVehicles).BakesRun(), 2);
    EXPECT_FALSE(nav(kVehicles).LoadedFromCache());
    EXPECT_EQ(CacheFiles().size(), 3u);
}

// Without any type set, everything stays on the one navmesh of old: no other type is made.
TEST_F(AgentTypeTest, TheDefaultTypeIsTheWorldsOneNavmesh) {
    engine::SceneObject* o = world().CreateObject("Navigation");
    Configure(*o->AddComponent<engine::NavMeshSettings>(), kPeople, 0.4f);
    Configure(*o->AddComponent<engine::NavMeshSettings>(), kPeople, 0.9f);  // a slip
    engine::LogCapture log;
    Frames(1);
    EXPECT_EQ(nav(kPeople).BakesRun(), 1) << "the first settings of a type count";
    EXPECT_TRUE(log.Contains(
        "NavMeshSettings on \"Navigation\": agent type 0 has settings already; ignored"));
    EXPECT_EQ(log.Count(engine::LogLevel::Warn), 1) << "told once";
    engine::SceneObject* w = world().CreateObject("Walker");
    w->Transform().SetPosition({-5, 0, 0});
    auto* walker = w->AddComponent<engine::NavMeshAgent>();
    EXPECT_TRUE(walker->IsOnNavMesh());
    EXPECT_EQ(walker->Navigation(), engine::NavMesh::Find(world()));
    EXPECT_EQ(engine::NavMesh::Find(world(), kVehicles), nullptr);
    EXPECT_EQ(CacheFiles().size(), 1u);

    // An agent of a type nobody bakes waits off the navmesh, as any agent does before its bake.
    auto* car = Agent("Car", {-5, 0, 3}, kVehicles, 1.1f);
    EXPECT_FALSE(car->IsOnNavMesh());
    EXPECT_FALSE(nav(kVehicles).IsReady());
    EXPECT_EQ(nav(kPeople).AgentCount(), 1u);
}

// A scene loaded asynchronously bakes every type's navmesh before it becomes active.
TEST_F(AgentTypeTest, AsyncLoadBakesEveryType) {
    WriteAsset("scenes/TwoTypes.json", R"({"objects": [
      {"name": "Navigation", "components": [
        {"type": "NavMeshSettings", "fields": {"agentRadius": 0.4, "tileSize": 32}},
        {"type": "NavMeshSettings", "fields": {"agentTypeID": 1, "agentRadius": 1.2, "tileSize": 32}}]},
      {"name": "Floor", "static": true, "transform": {"position": [0, -0.5, 0]},
       "components": [{"type": "BoxCollider", "fields": {"size": [30, 1, 30]}}]},
      {"name": "Car", "transform": {"position": [-5, 0, 0]},
       "components": [{"type": "NavMeshAgent", "fields": {"agentTypeID": 1, "radius": 1.1}}]}
    ]})");
    std::shared_ptr<engine::AsyncLoad> load = world().LoadSceneAsync("TwoTypes");
    for (int i = 0; i < 3000 && !load->IsDone(); ++i) {
        Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));  // the bakes run meanwhile
    }
    ASSERT_TRUE(load->IsDone()) << load->Error();
    EXPECT_TRUE(nav(kPeople).IsReady());
    EXPECT_TRUE(nav(kVehicles).IsReady());
    auto* car = world().Find("Car")->GetComponent<engine::NavMeshAgent>();
    EXPECT_TRUE(car->IsOnNavMesh());
    EXPECT_EQ(nav(kVehicles).AgentCount(), 1u);
    EXPECT_EQ(nav(kPeople).AgentCount(), 0u);
}

}  // namespace
}  // namespace navtest
