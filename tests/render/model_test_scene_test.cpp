/*
 * Renders a whole scene through a real window and the GL back end, then judges the picture by
 * comparing two frames, one with the characters and one with them hidden. A character counts as
 * drawn when the pixel at its chest differs between the two. Where no window can be opened the
 * test is skipped.
 */
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/render/components/camera.h"
#include "platform/render/components/model_instance.h"
#include "platform/render/components/skinned_mesh_renderer.h"
#include "platform/render/gl/gl_backend.h"
#include "platform/render/register_render_components.h"
#include "platform/render/render_log.h"
#include "platform/render/render_service.h"
#include "platform/render/window.h"

namespace engine {
namespace {

// The ModelTest scene drawn for real: every generated model loads without a content error and
// each character covers its spot on the screen.
TEST(ModelTestScene, EveryVariantLoadsAndIsDrawn) {
    std::string error;
    auto window = Window::Open({}, error);
    if (!window) GTEST_SKIP() << error;
    World world;
    auto gl = gl::GlBackend::Create({}, error);
    ASSERT_TRUE(gl) << error;
    RenderService::Of(world).UseBackend(std::move(gl), window.get(), nullptr);
    RegisterRenderComponents(world.GetRegistry());
    // This count is not tied to the World and may already hold errors from earlier tests, so only
    // its growth matters.
    const int errorsBefore = RenderContentErrorCount();
    world.LoadSceneNow("ModelTest");
    for (int i = 0; i < 3; ++i) world.Step(1.0f / 60.0f);
    EXPECT_EQ(RenderContentErrorCount(), errorsBefore);
    EXPECT_EQ(world.ContentErrorCount(), 0u);

    Image with, without;
    ASSERT_TRUE(RenderService::Of(world).Backend().ReadFrame(with, error)) << error;
    SceneObject* row = world.Find("Characters");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->Transform().ChildCount(), 11u);
    // Hiding the parent hides all characters at once and leaves the rest of the scene as the
    // background to compare with.
    row->SetActive(false);
    world.Step(1.0f / 60.0f);
    ASSERT_TRUE(RenderService::Of(world).Backend().ReadFrame(without, error)) << error;
    row->SetActive(true);
    // Screen points count y from the bottom and image rows from the top, so y is turned over: in
    // an image 720 high, y 0 reads row 719.
    auto pixel = [](const Image& image, glm::vec3 p) {
        const uint8_t* c = image.At(int(p.x), image.height - 1 - int(p.y));
        return glm::ivec3(c[0], c[1], c[2]);
    };
    for (Transform* child : row->Transform().Children()) {
        SceneObject& character = child->Object();
        auto* instance = character.GetComponent<ModelInstance>();
        ASSERT_TRUE(instance && instance->Loaded()) << character.Name();
        std::vector<SkinnedMeshRenderer*> bodies;
        character.GetComponentsInChildren(bodies);
        EXPECT_FALSE(bodies.empty()) << character.Name();
        // The chest covers what is behind it.
        const glm::vec3 chest = character.Transform().Position() + glm::vec3(0, 1.25f, 0);
        const glm::vec3 p = Camera::Main()->WorldToScreenPoint(chest);
        EXPECT_NE(pixel(with, p), pixel(without, p)) << character.Name() << " is drawn";
    }
    world.Shutdown();
    // Dropped while the window still exists, since the service was given only a plain pointer to
    // it.
    RenderService::Of(world).UseBackend(nullptr, nullptr, nullptr);
}

}  // namespace
}  // namespace engine
