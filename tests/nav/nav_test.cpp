/*
 * Tests navmeshes from baking to agents walking on them. Static boxes are gathered as geometry, a
 * NavMeshSettings component starts the bake in the start pass, and agents then join the navmesh's
 * crowd and follow paths across it. Finished bakes are cached in the data folder, which the
 * fixture points at the test's own directory so that bake counts start from an empty cache. The
 * later tests bake in the background or during an asynchronous scene load, where real time has to
 * pass for the bake while frames are stepped.
 */
#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_mesh_settings.h"
#include "platform/nav/register_nav_components.h"
#include "tests/physics/physics_fixture.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace navtest {
namespace {

// A 30 x 30 m floor with a wall across the middle (x = 0, z from -10 to 10), baked with the
// data folder in the test's own directory.
class NavTest : public physicstest::PhysicsTest {
  protected:
    // The data folder is a process-wide setting, so the old one is kept for the destructor to
    // restore. The floor's top is at -0.5 + 0.5 = 0, which is why the tests place agents at y = 0,
    // and the wall leaves 5 m free at each end.
    NavTest() {
        engine::RegisterNavComponents(world().GetRegistry());
        previousData_ = engine::DataDir();
        engine::SetDataDir(Root() / "data");
        StaticBox("Floor", {0, -0.5f, 0}, {30, 1, 30});
        StaticBox("Wall", {0, 1, 0}, {1, 2, 20});
    }
    ~NavTest() override { engine::SetDataDir(previousData_); }

    // The static flag is what brings a box into the gathered geometry; a plain Box is left out of
    // the bake.
    void StaticBox(const std::string& name, glm::vec3 at, glm::vec3 size) {
        Box(name, at, size)->Object().SetStatic(true);
    }

    engine::NavMesh& nav() { return engine::NavMesh::Of(world()); }

    /// Adds the scene's settings and runs the frame whose start pass bakes.
    void Bake() {
        engine::SceneObject* o = world().CreateObject("Navigation");
        auto* s = o->AddComponent<engine::NavMeshSettings>();
        // These values reappear in the NavBakeParams of the cache test, which has to ask for the
        // same bake to get a cache hit; change them together.
        s->cellSize = 0.25f;
        s->tileSize = 32;
        Frames(1);
    }

    // The position is set before the component is added, because the agent looks for the navmesh
    // under it as it is enabled and not in a later frame.
    engine::NavMeshAgent* Agent(const std::string& name, glm::vec3 at) {
        engine::SceneObject* o = world().CreateObject(name);
        o->Transform().SetPosition(at);
        return o->AddComponent<engine::NavMeshAgent>();
    }

    std::filesystem::path previousData_;
};

TEST_F(NavTest, AgentsWalkRoundTheWallAndStopAtTheirStoppingDistance) {
    Bake();
    ASSERT_TRUE(nav().IsReady());
    std::vector<glm::vec3> corners;
    ASSERT_TRUE(nav().CalculatePath({-5, 0, 0}, {5, 0, 0}, corners));
    // A straight path has two corners, its start and its end, so a third means a turn.
    EXPECT_GE(corners.size(), 3u) << "the way round the wall has corners";

    engine::NavMeshAgent* near = Agent("Near", {-5, 0, 0});
    engine::NavMeshAgent* far = Agent("Far", {-5, 0, 3});
    near->stoppingDistance = 1.5f;
    ASSERT_TRUE(near->IsOnNavMesh());
    ASSERT_TRUE(near->SetDestination({5, 0, 0}));
    ASSERT_TRUE(far->SetDestination({5, 0, 3}));
    EXPECT_TRUE(near->HasPath());
    Frames(1);
    // Round the wall's end at z = 10 the way is at least 2 * 10.97 + 1, about 23 m, so the bound
    // is far from both cases.
    EXPECT_GT(near->RemainingDistance(), 10.5f) << "the way round is longer than the 10 m across";
    Frames(60 * 15);
    EXPECT_TRUE(near->Reached());
    EXPECT_TRUE(far->Reached());
    const float left = glm::distance(near->Transform().Position(), glm::vec3(5, 0, 0));
    EXPECT_GT(left, 1.2f);
    EXPECT_LT(left, 1.8f);
    EXPECT_LT(glm::distance(far->Transform().Position(), glm::vec3(5, 0, 3)), 0.3f);
    EXPECT_LT(glm::length(near->Velocity()), 0.2f) << "stopped";
    // The last leg runs from the wall's corner near (0.5, 10), or its mirror, to (5, 0), a heading
    // with an x part of about 4.5 / 11 = 0.41. An agent that never turned would still face +z,
    // with x = 0.
    EXPECT_GT(near->Transform().Forward().x, 0.3f) << "turned towards where it walked";
}

// The walk at z = -12 passes beyond the wall's end at -10, so the path is a straight 10 m and the
// agent is still on its way after one second.
TEST_F(NavTest, DisabledAgentLeavesTheCrowdAndComesBackWhereItStands) {
    Bake();
    engine::NavMeshAgent* a = Agent("Walker", {-5, 0, -12});
    ASSERT_TRUE(a->SetDestination({5, 0, -12}));
    Frames(60);
    const glm::vec3 midway = a->Transform().Position();
    EXPECT_GT(midway.x, -4.5f);
    a->SetEnabled(false);
    EXPECT_FALSE(a->IsOnNavMesh());
    EXPECT_FALSE(a->HasPath());
    EXPECT_EQ(nav().ActiveAgentCount(), 0u);
    Frames(60);
    EXPECT_EQ(a->Transform().Position(), midway);
    a->Transform().SetPosition(midway + glm::vec3(0, 0, 1));  // moved while disabled
    a->SetEnabled(true);
    EXPECT_TRUE(a->IsOnNavMesh());
    // The agent must join at its new place and not at the one it left; the tolerance allows for
    // being set onto the navmesh surface.
    EXPECT_NEAR(glm::distance(a->Transform().Position(), midway + glm::vec3(0, 0, 1)), 0, 0.1f);
    // Disabling dropped the path, so the destination has to be given again.
    ASSERT_TRUE(a->SetDestination({5, 0, -12}));
    Frames(60 * 6);
    EXPECT_TRUE(a->Reached());
    // Warp keeps the destination and walks on from the new place.
    ASSERT_TRUE(a->Warp({-8, 0, 8}));
    EXPECT_FALSE(a->Reached());
    // The wall blocks the direct line from (-8, 8) to (5, -12), so the way is about 25 m or more
    // and gets twice the time of the walk above.
    Frames(60 * 12);
    EXPECT_TRUE(a->Reached());
}

TEST_F(NavTest, SecondLoadOfTheSameGeometryTakesTheCache) {
    Bake();
    EXPECT_EQ(nav().BakesRun(), 1);
    EXPECT_FALSE(nav().LoadedFromCache());
    const size_t polygons = nav().PolygonCount();
    // The same scene in a new world: no bake.
    {
        engine::World again;
        engine::NavMesh& n = engine::NavMesh::Of(again);
        // The geometry still comes from the fixture's world; the same boxes and the same
        // parameters as in Bake() find the file that the first bake wrote.
        n.Bake(engine::GatherStaticGeometry(world()),
               engine::NavBakeParams{0.5f, 2, 0.4f, 45, 0.25f, 0.1f, 32});
        n.WaitForBake();
        EXPECT_EQ(n.BakesRun(), 0);
        EXPECT_TRUE(n.LoadedFromCache());
        EXPECT_EQ(n.PolygonCount(), polygons);
        // Makes the fixture's world current again before the second one is destroyed at the end of
        // the block.
        world().MakeCurrent();
    }
    // Other geometry: a bake; one tile rebaked on its own.
    StaticBox("Crate", {-6, 0.5f, -6}, {2, 1, 2});
    Box("NotStatic", {-6, 0.5f, 6}, {2, 1, 2});  // left out
    nav().Bake(engine::GatherStaticGeometry(world()),
               engine::NavBakeParams{0.5f, 2, 0.4f, 45, 0.25f, 0.1f, 32});
    nav().WaitForBake();
    EXPECT_EQ(nav().BakesRun(), 2);
    StaticBox("Crate2", {6, 0.5f, 6}, {2, 1, 2});
    // No geometry is passed in: the call has to pick up Crate2, added after the last full bake, by
    // itself.
    EXPECT_TRUE(nav().RebakeTileAt({6, 0, 6}));
    std::vector<glm::vec3> corners;
    // Crate2 covers x from 5 to 7 at z = 6, right across this line. The next query crosses the box
    // that is not static in the same way and stays straight.
    EXPECT_TRUE(nav().CalculatePath({4, 0, 6}, {8, 0, 6}, corners));
    EXPECT_GE(corners.size(), 3u) << "round the new crate";
    EXPECT_TRUE(nav().CalculatePath({-8, 0, 6}, {-4, 0, 6}, corners));
    EXPECT_EQ(corners.size(), 2u) << "straight through what is not static";
}

TEST_F(NavTest, BadInputGivesOneLineEach) {
    engine::LogCapture log;
    // A navmesh from nothing walkable: a slope of 80 degrees only.
    engine::NavGeometry steep;
    steep.AppendBox({0, 0, 0}, {10, 0.2f, 10},
                    glm::mat4_cast(glm::angleAxis(glm::radians(80.0f), glm::vec3(1, 0, 0))));
    // Geometry put together by hand needs its bounds computed after the last box is appended and
    // before the bake.
    steep.ComputeBounds();
    nav().Bake(steep, {});
    nav().WaitForBake();
    EXPECT_TRUE(log.Contains("navmesh: the geometry has no walkable surface"));
    EXPECT_FALSE(nav().IsReady());

    // The failed bake must not spoil the navmesh for good: the same one is baked again, now from
    // the static boxes.
    Bake();
    ASSERT_TRUE(nav().IsReady());
    engine::NavMeshAgent* off = Agent("Floating", {0, 40, 0});
    EXPECT_FALSE(off->IsOnNavMesh());
    EXPECT_TRUE(
        log.Contains("NavMeshAgent on \"Floating\": (0.00, 40.00, 0.00) is not on the navmesh"));
    EXPECT_FALSE(off->SetDestination({5, 0, 0}));
    engine::NavMeshAgent* a = Agent("Lost", {-5, 0, 0});
    EXPECT_FALSE(a->SetDestination({100, 0, 100}));
    // The same bad destination is refused again, while the total below limits how many errors the
    // whole test may log.
    EXPECT_FALSE(a->SetDestination({100, 0, 100}));
    EXPECT_TRUE(
        log.Contains("NavMeshAgent on \"Lost\": destination (100.00, 0.00, 100.00) is off"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 4);
}

}  // namespace
}  // namespace navtest

namespace navtest {
namespace {

TEST_F(NavTest, AgentsWaitForABackgroundBakeThenWalk) {
    engine::SceneObject* o = world().CreateObject("Navigation");
    auto* s = o->AddComponent<engine::NavMeshSettings>();
    s->cellSize = 0.25f;
    s->tileSize = 32;
    s->waitForBake = false;
    // No frame has run yet, so the settings have not started their bake and the agent has no
    // navmesh to join.
    engine::NavMeshAgent* a = Agent("Early", {-5, 0, -12});
    EXPECT_TRUE(a->SetDestination({5, 0, -12})) << "kept until the navmesh is in place";
    EXPECT_FALSE(a->IsOnNavMesh());
    int frames = 0;
    // The bake takes real time while a frame takes almost none, so each round sleeps; the limit of
    // 600 rounds, at least 1.2 s, keeps a stuck bake from hanging the test.
    while (!nav().IsReady() && frames < 600) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        Frames(1);
        ++frames;
    }
    ASSERT_TRUE(nav().IsReady());
    EXPECT_FLOAT_EQ(nav().BakeProgress(), 1.0f);
    EXPECT_TRUE(a->IsOnNavMesh());
    Frames(60 * 6);
    EXPECT_TRUE(a->Reached());
}

}  // namespace
}  // namespace navtest

namespace navtest {
namespace {

// A scene whose navmesh is baked while it loads: a 60 x 60 m floor, a crate and an agent.
constexpr const char* kWalkableScene = R"({"objects": [
  {"name": "Navigation", "components": [
    {"type": "NavMeshSettings", "fields": {"cellSize": 0.2, "tileSize": 32}}]},
  {"name": "Floor", "static": true, "transform": {"position": [0, -0.5, 0]},
   "components": [{"type": "BoxCollider", "fields": {"size": [60, 1, 60]}}]},
  {"name": "Crate", "static": true, "transform": {"position": [4, 0.5, 0]},
   "components": [{"type": "BoxCollider", "fields": {"size": [2, 1, 2]}}]},
  {"name": "Walker", "transform": {"position": [-5, 0, 0]},
   "components": [{"type": "NavMeshAgent"}]}
]})";

class NavLoadTest : public NavTest {
  protected:
    /// Steps frames until the load is done (or has sat at `holdAt` with activation held),
    /// noting the progress of each frame and whether a navmesh was in place before the end.
    int Run(engine::AsyncLoad& load, std::vector<float>& progress, bool& readyEarly) {
        // Returns the number of frames stepped, a rough measure of how long the load took.
        // Progress is appended without clearing, so a caller that reuses the vector clears it
        // first, while readyEarly is reset here.
        int frames = 0;
        readyEarly = false;
        while (!load.IsDone() && frames < 3000) {
            Frames(1);
            ++frames;
            progress.push_back(load.Progress());
            if (!load.IsDone() && nav().IsReady()) readyEarly = true;
            // A held load never becomes done, so without this exit the loop would run to its limit
            // of 3000 frames.
            if (!load.AllowActivation() && load.Progress() >= 0.9f) break;
            if (!load.IsDone()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return frames;
    }
};

TEST_F(NavLoadTest, AsyncLoadBakesTheNavmeshBeforeActivationAndTheCacheAfter) {
    WriteAsset("scenes/Walkable.json", kWalkableScene);
    std::vector<float> progress;
    bool readyEarly = false;
    std::shared_ptr<engine::AsyncLoad> load = world().LoadSceneAsync("Walkable");
    const int cold = Run(*load, progress, readyEarly);
    ASSERT_TRUE(load->IsDone()) << load->Error();
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    ASSERT_GE(progress.size(), 2u);
    // Until the frame that activates the scene the load may report 0.9 at most; 1.0 belongs to
    // that last frame alone.
    EXPECT_LE(progress[progress.size() - 2], 0.9f);
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);
    EXPECT_FALSE(readyEarly) << "the loading scene keeps its own (no) navmesh";
    EXPECT_TRUE(nav().IsReady()) << "in place as the scene becomes active";
    EXPECT_EQ(nav().BakesRun(), 1);
    auto* walker = world().Find("Walker")->GetComponent<engine::NavMeshAgent>();
    EXPECT_TRUE(walker->IsOnNavMesh()) << "the first frame needs no wait";
    std::vector<glm::vec3> corners;
    // The crate covers x from 3 to 5, so it stands in the middle of this line.
    ASSERT_TRUE(nav().CalculatePath({2, 0, 0}, {6, 0, 0}, corners));
    EXPECT_GE(corners.size(), 3u) << "round the crate";

    // Again, held at 0.9: the cache is read at once and nothing is put in place until active.
    progress.clear();
    load = world().LoadSceneAsync("Walkable");
    // Set before any frame runs, as the load could otherwise activate inside Run.
    load->SetAllowActivation(false);
    const int cached = Run(*load, progress, readyEarly);
    EXPECT_FALSE(load->IsDone());
    EXPECT_FLOAT_EQ(progress.back(), 0.9f);
    EXPECT_LT(cached, cold) << "no bake to wait for";
    load->SetAllowActivation(true);
    Frames(1);
    ASSERT_TRUE(load->IsDone());
    // The count is still the 1 of the first load, so the second load added no bake.
    EXPECT_EQ(nav().BakesRun(), 1);
    EXPECT_TRUE(nav().LoadedFromCache());
    EXPECT_TRUE(world().Find("Walker")->GetComponent<engine::NavMeshAgent>()->IsOnNavMesh());
}

TEST_F(NavLoadTest, AFailedBakeIsLoggedAndTheSceneStillActivates) {
    engine::LogCapture log;
    WriteAsset("scenes/Empty.json", R"({"objects": [
      {"name": "Navigation", "components": [{"type": "NavMeshSettings"}]},
      {"name": "Lamp", "transform": {"position": [0, 3, 0]}}]})");
    std::vector<float> progress;
    bool readyEarly = false;
    std::shared_ptr<engine::AsyncLoad> load = world().LoadSceneAsync("Empty");
    Run(*load, progress, readyEarly);
    ASSERT_TRUE(load->IsDone());
    // A scene without a navmesh still counts as loaded, so the problem goes to the log and not
    // into the load's error.
    EXPECT_EQ(load->Error(), "");
    EXPECT_NE(world().Find("Lamp"), nullptr);
    // Nothing to bake while loading (a generated scene builds its ground as it wakes), so the
    // scene's start bakes, finds nothing either, and says so once.
    Frames(2);
    EXPECT_FALSE(nav().IsReady());
    // The fixture's floor and wall are static too, so this message also shows that the load
    // replaced them.
    EXPECT_TRUE(log.Contains(
        "NavMeshSettings on \"Navigation\": there is no static geometry to bake; agents stay off"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << "one bake, one error";
}

TEST_F(NavLoadTest, ALoadGivenUpMidBakeNeverPutsItsNavmeshInPlace) {
    WriteAsset("scenes/Walkable.json", kWalkableScene);
    WriteAsset("scenes/Plain.json", R"({"objects": [{"name": "Lamp"}]})");
    std::shared_ptr<engine::AsyncLoad> first = world().LoadSceneAsync("Walkable");
    Frames(2);  // built: the bake runs
    std::shared_ptr<engine::AsyncLoad> second = world().LoadSceneAsync("Plain");
    // The load given up is marked done with an error, so a caller waiting on it does not wait for
    // ever.
    EXPECT_TRUE(first->IsDone());
    EXPECT_EQ(first->Error(), "replaced by the load of Plain");
    std::vector<float> progress;
    bool readyEarly = false;
    Run(*second, progress, readyEarly);
    ASSERT_TRUE(second->IsDone());
    EXPECT_NE(world().Find("Lamp"), nullptr);
    // Gives a late bake at least 100 ms to finish. Plain has no settings of its own, so a navmesh
    // that turned up here could come just from the abandoned load; the loop then ends early and
    // the check below fails.
    for (int i = 0; i < 50 && !nav().IsReady(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        Frames(1);
    }
    EXPECT_FALSE(nav().IsReady()) << "the scene that got it was never loaded";
}

}  // namespace
}  // namespace navtest
