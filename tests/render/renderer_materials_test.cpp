#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/engine.h"
#include "platform/render/components/mesh_renderer.h"
#include "platform/render/material.h"
#include "platform/render/register_render_components.h"

namespace {

// Builders often dress a renderer while its object is still switched off (rubble made
// ahead of a collapse): it has not woken, and what it is given must stay.
TEST(RendererMaterials, GivenBeforeWakingTheyAreKeptWhenItWakes) {
    engine::RegisterRenderComponents(engine::Registry::Global());
    engine::World world;
    engine::SceneObject* parent = world.CreateObject("Off");
    parent->SetActive(false);
    engine::SceneObject* piece = world.CreateObject("Piece");
    piece->Transform().SetParent(&parent->Transform(), false);
    auto* renderer = piece->AddComponent<engine::MeshRenderer>();

    auto facade = std::make_shared<engine::Material>("Facade");
    renderer->SetSharedMaterial(facade);
    EXPECT_EQ(renderer->SharedMaterial(), facade);
    ASSERT_EQ(renderer->SharedMaterials().size(), 1u);

    auto* other = world.CreateObject("Other");
    other->Transform().SetParent(&parent->Transform(), false);
    auto* untouched = other->AddComponent<engine::MeshRenderer>();
    EXPECT_NE(untouched->SharedMaterial(), nullptr);  // the default, asked before waking
    EXPECT_NE(untouched->Material(), nullptr);

    parent->SetActive(true);
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(renderer->SharedMaterial(), facade);
    world.Shutdown();
}

}  // namespace
