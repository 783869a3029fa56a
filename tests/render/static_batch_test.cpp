/*
 * Builds small worlds of boxes under one root and runs them through the static batcher.
 * AddStaticRenderers gathers the still renderers below the root and switches them off; Build then
 * puts merged meshes on new children of an output object and leaves the batcher empty. The tests
 * read those meshes back to check grouping by chunk, world-space corners and triangle winding.
 */
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/render/components/mesh_renderer.h"
#include "platform/render/register_render_components.h"
#include "platform/render/static_batch.h"

namespace {

class StaticBatchTest : public ::testing::Test {
  protected:
    StaticBatchTest() { engine::RegisterRenderComponents(engine::Registry::Global()); }
    ~StaticBatchTest() override { world_.Shutdown(); }

    engine::MeshRenderer* Box(glm::vec3 at, bool isStatic, glm::vec3 scale = glm::vec3(1.0f)) {
        engine::SceneObject* o = world_.CreateObject("Box");
        o->Transform().SetParent(&root_->Transform(), false);
        o->Transform().SetLocalPosition(at);
        o->Transform().SetLocalScale(scale);
        o->SetStatic(isStatic);
        return o->AddComponent<engine::MeshRenderer>();
    }

    engine::World world_;
    // Declared after world_, since its initialiser already creates an object there.
    engine::SceneObject* root_ = world_.CreateObject("Root");
};

TEST_F(StaticBatchTest, MergesStillMeshesPerMaterialAndChunkInWorldSpace) {
    auto* a = Box({1, 0, 1}, true);
    auto* b = Box({5, 2, 3}, true);
    auto* far = Box({25, 0, 0}, true);  // the next chunk
    auto* moving = Box({2, 0, 2}, false);
    engine::StaticBatcher batcher(20.0f);
    EXPECT_EQ(batcher.AddStaticRenderers(*root_), 3);
    EXPECT_FALSE(a->Enabled());
    EXPECT_FALSE(far->Enabled());
    EXPECT_TRUE(moving->Enabled());
    engine::SceneObject* out = world_.CreateObject("Batches");
    ASSERT_EQ(batcher.Build(*out), 2);
    EXPECT_EQ(batcher.BatchCount(), 0u);

    auto* near = out->Transform().Child(0)->Object().GetComponent<engine::MeshRenderer>();
    ASSERT_NE(near, nullptr);
    EXPECT_TRUE(near->Object().IsStatic());
    const engine::Mesh& merged = *near->SharedMesh();
    // b is switched off by now but keeps its own mesh, which gives the size of one box.
    const size_t one = b->SharedMesh()->Vertices().size();
    EXPECT_EQ(merged.Vertices().size(), 2 * one);
    EXPECT_EQ(merged.Indices().size(), 2 * b->SharedMesh()->Indices().size());
    // The second box's corners sit where the box stood, and its indices point at them.
    EXPECT_FLOAT_EQ(merged.LocalBounds().max.x, 5.5f);
    EXPECT_FLOAT_EQ(merged.LocalBounds().max.y, 2.5f);
    EXPECT_FLOAT_EQ(merged.LocalBounds().min.x, 0.5f);
    // The second box's indices are shifted past the first box's vertices into one .. 2 * one - 1,
    // so the integer division gives 1; unshifted they would give 0.
    EXPECT_EQ(merged.Indices().back() / one, 1u);
    EXPECT_EQ(near->SharedMaterial(), a->SharedMaterial());
}

TEST_F(StaticBatchTest, AMaterialMayUseChunksOfItsOwn) {
    auto* a = Box({5, 0, 5}, true);
    Box({35, 0, 5}, true);
    engine::StaticBatcher batcher(100.0f);
    // At 20 m, x = 5 falls in chunk 0 and x = 35 in chunk 1; the batcher's own 100 m would put
    // both in chunk 0.
    batcher.SetChunkSize(*a->SharedMaterial(), 20.0f);
    batcher.AddStaticRenderers(*root_);
    EXPECT_EQ(batcher.BatchCount(), 2u);  // one chunk of 100 m, two of 20 m
}

TEST_F(StaticBatchTest, MirroredMeshesKeepTheirFacesOutward) {
    // A scale of -1 on one axis turns each triangle's winding round, so merging has to reverse the
    // index order as well as move the corners.
    Box({0, 0, 0}, true, {-1, 1, 1});
    engine::StaticBatcher batcher(100.0f);
    batcher.AddStaticRenderers(*root_);
    engine::SceneObject* out = world_.CreateObject("Batches");
    batcher.Build(*out);
    const engine::Mesh& m =
        *out->Transform().Child(0)->Object().GetComponent<engine::MeshRenderer>()->SharedMesh();
    // Every triangle winds counter-clockwise about its outward normal.
    for (size_t i = 0; i < m.Indices().size(); i += 3) {
        const auto& v = m.Vertices();
        const glm::vec3 p0 = v[m.Indices()[i]].position, p1 = v[m.Indices()[i + 1]].position,
                        p2 = v[m.Indices()[i + 2]].position;
        EXPECT_GT(glm::dot(glm::cross(p1 - p0, p2 - p0), v[m.Indices()[i]].normal), 0.0f);
    }
}

}  // namespace
