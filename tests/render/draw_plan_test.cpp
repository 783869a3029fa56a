/*
 * Plans the draws of hand-made views and checks how they are grouped and ordered, with no GL
 * involved. Each test adds items at chosen depths, runs the planner into plan_, then reads the
 * commands back through Depths(). The cases cover instancing, opaque against transparent order,
 * render queues, hidden items, shadow grouping and dynamic geometry.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/bounds.h"
#include "platform/render/draw_plan.h"
#include "platform/render/primitives.h"
#include "platform/render/rendering_mode.h"

namespace engine {
namespace {

// A view at the origin looking along +z, with items placed at chosen depths.
class DrawPlanTest : public ::testing::Test {
  protected:
    // The item keeps bare pointers, so the mesh and material must outlive the planning.
    void Add(const Mesh& mesh, const Material& material, float z, float x = 0.0f) {
        DrawItem item;
        item.mesh = &mesh;
        item.material = &material;
        item.model = glm::translate(glm::mat4(1.0f), {x, 0.0f, z});
        item.worldBounds = TransformAabb(mesh.LocalBounds(), item.model);
        view_.items.push_back(item);
    }
    // The depth (z) of every instance in draw order.
    std::vector<float> Depths() const {
        std::vector<float> out;
        // Two steps of indirection: a command covers `count` entries of plan_.instances from
        // `first`, and each entry is an index into view_.items. Column 3 of the model matrix is
        // the translation.
        for (const DrawCommand& c : plan_.commands)
            for (uint32_t i = 0; i < c.count; ++i)
                out.push_back(view_.items[plan_.instances[c.first + i]].model[3].z);
        return out;
    }

    std::shared_ptr<const Mesh> box_ = BuildPrimitive({PrimitiveType::Box});
    std::shared_ptr<const Mesh> ball_ = BuildPrimitive({PrimitiveType::Sphere});
    // Opaque until a test applies another rendering mode.
    Material red_{"red"}, blue_{"blue"}, glass_{"glass"};
    RenderView view_;
    DrawPlan plan_;
};

TEST_F(DrawPlanTest, EqualPairsShareOneInstancedDraw) {
    for (int i = 0; i < 100; ++i) Add(*box_, red_, float(i + 1));
    Add(*ball_, red_, 5);
    Add(*box_, blue_, 7);
    PlanViewDraws(view_, true, plan_);
    EXPECT_EQ(plan_.commands.size(), 3u);
    // Without instancing each item is its own command: 100 + 1 + 1. The plan is replaced, not
    // added to, or this would be 105.
    PlanViewDraws(view_, false, plan_);
    EXPECT_EQ(plan_.commands.size(), 102u);
}

TEST_F(DrawPlanTest, OpaqueNearFirstTransparentFarFirst) {
    ApplyRenderingMode(glass_, RenderingMode::Fade);
    Add(*box_, glass_, 3);
    Add(*box_, red_, 9);
    Add(*box_, glass_, 8);
    Add(*ball_, blue_, 2);
    Add(*box_, glass_, 5);
    PlanViewDraws(view_, false, plan_);
    EXPECT_EQ(Depths(), (std::vector<float>{2, 9, 8, 5, 3}));
}

TEST_F(DrawPlanTest, TransparentMergesOnlyNeighbours) {
    ApplyRenderingMode(glass_, RenderingMode::Transparent);
    ApplyRenderingMode(blue_, RenderingMode::Transparent);
    Add(*box_, glass_, 10);
    Add(*box_, glass_, 9);
    Add(*box_, blue_, 8);  // sits between the two glass runs
    // Same mesh and material as the first run, but joining it would draw this box before the blue
    // one behind it. Hence three commands, of 2, 1 and 1 instances.
    Add(*box_, glass_, 7);
    PlanViewDraws(view_, true, plan_);
    ASSERT_EQ(plan_.commands.size(), 3u);
    EXPECT_EQ(plan_.commands[0].count, 2u);
    EXPECT_EQ(Depths(), (std::vector<float>{10, 9, 8, 7}));
}

TEST_F(DrawPlanTest, QueueOrderBeatsDistance) {
    Material cutout("cutout");
    ApplyRenderingMode(cutout, RenderingMode::Cutout);
    Add(*box_, cutout, 1);
    Add(*box_, red_, 20);
    PlanViewDraws(view_, true, plan_);
    EXPECT_EQ(Depths(), (std::vector<float>{20, 1})) << "queue 2000 draws before 2450";
}

TEST_F(DrawPlanTest, HiddenItemsAreSkippedAndShadowsGroupByMesh) {
    Add(*box_, red_, 1);
    Add(*box_, blue_, 2);
    Add(*ball_, red_, 3);
    view_.items[2].visible = false;
    PlanViewDraws(view_, true, plan_);
    EXPECT_EQ(Depths(), (std::vector<float>{1, 2}));
    // The shadow pass takes its items from the index list: both boxes share one command and the
    // ball gets the other, although it is hidden from the view.
    PlanShadowDraws(view_.items, {0, 1, 2}, true, plan_);
    EXPECT_EQ(plan_.commands.size(), 2u) << "materials do not split the depth-only pass";
}

TEST_F(DrawPlanTest, DynamicDrawsSortWithTransparentMeshes) {
    ApplyRenderingMode(glass_, RenderingMode::Fade);
    Material particles("p", "Particles");
    Add(*box_, glass_, 4);
    Add(*box_, glass_, 12);
    // Six vertices from vertex 0, sorted by the point at z = 8. The order is 12, 8, 4, so the
    // glass boxes cannot merge even with instancing on.
    view_.dynamicDraws.push_back({&particles, 0, 6, {0, 0, 8}});
    PlanViewDraws(view_, true, plan_);
    ASSERT_EQ(plan_.commands.size(), 3u);
    EXPECT_EQ(plan_.commands[1].mesh, nullptr) << "the particles sit between the two boxes";
}

}  // namespace
}  // namespace engine
