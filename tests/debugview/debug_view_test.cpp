/*
 * Checks the debug drawing: parsing of the mode flag, the lines that physics and the navmesh
 * append to a shared buffer, and the view object that shows them. The counts are lower bounds, so
 * the shapes may gain detail without breaking the test.
 */
#include "platform/debugview/debug_view.h"
#include "platform/nav/nav_mesh.h"
#include "tests/physics/physics_fixture.h"

namespace physicstest {
namespace {

TEST(DebugDrawMode, ParsesTheFlagValues) {
    EXPECT_EQ(engine::ParseDebugDrawMode("physics"), engine::DebugDrawMode::Physics);
    EXPECT_EQ(engine::ParseDebugDrawMode("nav"), engine::DebugDrawMode::Nav);
    // Flag values are case-sensitive, and an unknown one gives no value instead of a default mode.
    EXPECT_FALSE(engine::ParseDebugDrawMode("Physics").has_value());
    EXPECT_FALSE(engine::ParseDebugDrawMode("").has_value());
}

TEST_F(PhysicsTest, DebugLinesOutlineCollidersContactsAndTheNavmesh) {
    Ground();
    Ball("Resting", {0, 0.45f, 0});
    Seconds(0.1f);
    engine::DebugLines lines;
    physics().AppendDebugLines(lines);
    // A box has 12 edges, so more than 12 lines means that something besides one box was drawn.
    EXPECT_GT(lines.colors.size(), 12u) << "the ground's box and the ball's circles";
    // Each line has two points but a single colour.
    EXPECT_EQ(lines.points.size(), lines.colors.size() * 2);
    const bool red = std::any_of(lines.colors.begin(), lines.colors.end(),
                                 [](const engine::Color& c) { return c.r > 0.9f && c.g < 0.3f; });
    EXPECT_TRUE(red) << "the ball's contact with the ground";

    engine::NavGeometry floor;
    floor.AppendBox({0, -0.5f, 0}, {10, 1, 10}, glm::mat4(1.0f));
    floor.ComputeBounds();
    engine::NavMesh& nav = engine::NavMesh::Of(world());
    nav.Bake(floor, {0.5f, 2, 0.4f, 45, 0.25f, 0.1f, 32});
    // The polygons are read only after the bake has finished.
    nav.WaitForBake();
    // Without this, the physics lines would satisfy the count below.
    lines.Clear();
    nav.AppendDebugLines(lines);
    EXPECT_GE(lines.colors.size(), 4u) << "the edges of the floor's polygons";

    // The view comes and goes with its mode, and stays out of the scene's way.
    engine::DebugView& view = engine::DebugView::Of(world());
    view.SetMode(engine::DebugDrawMode::Nav);
    Frames(1);
    engine::SceneObject* o = world().Find("Debug View");
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(o->IsPersistent());
    EXPECT_TRUE(o->GetComponent<engine::DebugLinesRenderer>()->IsActiveAndEnabled());
    view.SetMode(engine::DebugDrawMode::Off);
    // Switching off disables the renderer but keeps the object, so the pointer found earlier is
    // still usable.
    EXPECT_FALSE(o->GetComponent<engine::DebugLinesRenderer>()->IsActiveAndEnabled());
}

}  // namespace
}  // namespace physicstest
