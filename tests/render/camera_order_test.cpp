#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/render/components/camera.h"
#include "platform/render/render_service.h"
#include "tests/render/recording_backend.h"

namespace engine {
namespace {

// Cameras that draw into textures come first, then the rest by depth; equal ones keep the
// order in which they were enabled.
TEST(CameraOrder, TextureCamerasFirstThenByDepthTiesInEnableOrder) {
    World world;
    testing::RecordingBackend::Log log;
    RenderService::Of(world).UseBackend(std::make_unique<testing::RecordingBackend>(log), nullptr,
                                        nullptr);
    struct Spec {
        float depth;
        bool toTexture;
    };
    // Tagged by the red of their background.
    const Spec specs[] = {{1, false}, {-1, false}, {1, false}, {5, true}, {1, false}, {0, true}};
    for (int i = 0; i < 6; ++i) {
        Camera* camera = world.CreateObject("Camera")->AddComponent<Camera>();
        camera->depth = specs[i].depth;
        camera->backgroundColor = Color{float(i) / 10.0f, 0, 0, 1};
        if (specs[i].toTexture)
            camera->SetTargetTexture(Texture::CreateRenderTarget("target", 8, 8));
    }

    world.Step(1.0f / 60.0f);
    std::vector<int> order;
    for (const ViewData& view : log.views)
        order.push_back(int(std::lround(view.clearColor.r * 10)));
    EXPECT_EQ(order, (std::vector<int>{5, 3, 1, 0, 2, 4}));

    world.Shutdown();
    RenderService::Of(world).UseBackend(nullptr, nullptr, nullptr);
}

}  // namespace
}  // namespace engine
