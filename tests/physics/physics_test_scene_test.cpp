// The PhysicsTest scene as the headless run plays it: 15 s at 60 frames a second.
#include "platform/engine/engine.h"
#include "platform/nav/nav_mesh.h"
#include "platform/nav/register_nav_components.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/register_physics_components.h"
#include "platform/render/register_render_components.h"
#include "platform/testscenes/register_test_scene_components.h"
#include "platform/testscenes/trigger_log.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// The run gets a data folder of its own, named by process id, so that parallel test processes
// don't share files. The inner block ends before the old folder is restored, so the world is gone
// by then. The log capture is declared before the world, so it is destroyed after it.
TEST(PhysicsTestScene, EveryAgentReachesTheGoalAndTheWalkerTheRampTop) {
    const std::filesystem::path previous = DataDir();
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("herocity-pts-" + std::to_string(::getpid()));
    SetDataDir(data);
    {
        LogCapture log;
        World world;
        RegisterRenderComponents(world.GetRegistry());
        RegisterPhysicsComponents(world.GetRegistry());
        RegisterNavComponents(world.GetRegistry());
        RegisterTestSceneComponents(world.GetRegistry());
        world.LoadSceneNow("PhysicsTest");
        // 900 steps of 1/60 s make the 15 seconds, run without waiting for real time.
        for (int i = 0; i < 900; ++i) world.Step(1.0f / 60.0f);

        const NavMesh* nav = NavMesh::Find(world);
        ASSERT_NE(nav, nullptr);
        EXPECT_EQ(nav->AgentCount(), 50u);
        EXPECT_EQ(nav->AgentsAtGoal(), 50u);
        // The match is on the printed text, so a change to the walker's first move in the second
        // decimal, or to the message's wording, fails here.
        EXPECT_TRUE(
            log.Contains("walker \"Walker\": move 1 ends at (-20.00, 1.08, 7.20), "
                         "grounded, blocked at the side"));
        const SceneObject* walker = world.Find("Walker");
        ASSERT_NE(walker, nullptr);
        EXPECT_GT(walker->Transform().Position().y, 3.5f) << "up the ramp onto the platform";
        const TriggerLog* zone = world.Find("Zone")->GetComponent<TriggerLog>();
        EXPECT_GE(zone->enters, 7);
        EXPECT_GE(zone->exits, 1);
        // Counted before Shutdown, so errors logged while the world closes are not part of it.
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        world.Shutdown();
    }
    SetDataDir(previous);
    std::error_code ec;
    // The error_code overload reports a failed removal through ec instead of throwing.
    std::filesystem::remove_all(data, ec);
}

}  // namespace
}  // namespace engine
