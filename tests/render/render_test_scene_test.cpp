/*
 * Draws one scene through the OpenGL back end and judges the picture by reading pixels back. The
 * fixture opens a window, hands it with the back end and text drawer to the world's render
 * service, loads and steps the scene, and keeps the last frame. The test finds most of its pixels
 * by projecting world positions through the main camera, so it checks the camera maths and the
 * drawing together. For the shadow it takes a second frame with the light's shadows off and
 * compares the same pixel in both.
 */
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/render/components/camera.h"
#include "platform/render/components/light.h"
#include "platform/render/gl/gl_backend.h"
#include "platform/render/register_render_components.h"
#include "platform/render/render_service.h"
#include "platform/render/window.h"

namespace engine {
namespace {

// The RenderTest scene drawn for real on a 1280x720 window of the offscreen driver.
class RenderTestScene : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        window_ = Window::Open({}, error);
        if (!window_) GTEST_SKIP() << error;
        auto gl = gl::GlBackend::Create({}, error);
        ASSERT_TRUE(gl) << error;
        auto text = TextDrawer::CreateDefault(error);
        ASSERT_TRUE(text) << error;
        RenderService::Of(world_).UseBackend(std::move(gl), window_.get(), std::move(text));
        RegisterRenderComponents(world_.GetRegistry());
        world_.LoadSceneNow("RenderTest");
        for (int i = 0; i < 20; ++i) world_.Step(1.0f / 60.0f);
        ASSERT_TRUE(RenderService::Of(world_).Backend().ReadFrame(frame_, error)) << error;
    }
    // Runs after a skipped or failed SetUp too, so the back end may never have been attached. The
    // world is shut down first, while the back end is still in place.
    void TearDown() override {
        world_.Shutdown();
        RenderService::Of(world_).UseBackend(nullptr, nullptr, nullptr);
    }
    // Pixel at screen point (x, y), y from the bottom.
    glm::ivec3 At(glm::vec2 p) const {
        // Image rows count from the top, so y is flipped: in a 720-row frame y = 700 reads row 720
        // - 1 - 700 = 19.
        const uint8_t* c = frame_.At(int(p.x), frame_.height - 1 - int(p.y));
        return {c[0], c[1], c[2]};
    }
    glm::vec2 ScreenOf(const char* object) const {
        const SceneObject* o = world_.Find(object);
        EXPECT_NE(o, nullptr) << object;
        return o ? glm::vec2(Camera::Main()->WorldToScreenPoint(o->Transform().Position()))
                 : glm::vec2(0.0f);
    }

    // Members are destroyed in reverse order, so the window outlives the world, whose render
    // service was given a raw pointer to it.
    std::unique_ptr<Window> window_;
    World world_;
    Image frame_;
};

TEST_F(RenderTestScene, SkyObjectsShadowAndText) {
    ASSERT_EQ(frame_.width, 1280);
    ASSERT_EQ(frame_.height, 720);
    EXPECT_EQ(At({1200, 700}), glm::ivec3(140, 184, 230)) << "the camera's background colour";

    const glm::ivec3 sphere = At(ScreenOf("Primitives/Sphere"));
    EXPECT_GT(sphere.r, 150) << "the lit red sphere where the camera maths puts it";
    EXPECT_LT(sphere.g, 80);
    const glm::ivec3 cylinder = At(ScreenOf("Primitives/Cylinder"));
    EXPECT_GT(cylinder.b, 150);
    EXPECT_GT(cylinder.b, cylinder.r + 60);

    // A ground point whose path to the light passes through the red sphere (radius 0.75)
    // while its path to the camera clears it: darker than with shadows switched off.
    Light* light = world_.FindObjectOfType<Light>();
    const glm::vec3 toLight = -light->Transform().Forward();
    const glm::vec3 ball = world_.Find("Primitives/Sphere")->Transform().Position();
    const glm::vec3 eye = Camera::Main()->Transform().Position();
    auto missBy = [&](glm::vec3 from, glm::vec3 dir) {  // closest approach of a ray to the ball
        dir = glm::normalize(dir);
        // Clamping at 0 keeps this a ray and not a full line: a ball behind the start counts at
        // its distance from the start.
        const float t = std::max(0.0f, glm::dot(ball - from, dir));
        return glm::length(from + dir * t - ball);
    };
    // Zero means "not found". A found spot cannot equal it, because x stays below -1. The break
    // leaves just the inner loop, so the outer condition tests spot as well. The limits of 0.5 and
    // 1.0 lie on either side of the radius 0.75, which keeps the spot off the shadow's edge.
    glm::vec3 spot(0.0f);
    for (float x = -4.0f; x < -1.0f && spot == glm::vec3(0.0f); x += 0.05f)
        for (float z = -1.0f; z < 3.0f; z += 0.05f)
            if (missBy({x, 0, z}, toLight) < 0.5f &&
                missBy({x, 0, z}, eye - glm::vec3(x, 0, z)) > 1.0f) {
                spot = {x, 0, z};
                break;
            }
    ASSERT_NE(spot, glm::vec3(0.0f));
    const glm::vec2 px(Camera::Main()->WorldToScreenPoint(spot));
    const glm::ivec3 shadowed = At(px);
    light->shadows = LightShadows::None;
    world_.Step(1.0f / 60.0f);
    std::string error;
    ASSERT_TRUE(RenderService::Of(world_).Backend().ReadFrame(frame_, error)) << error;
    const glm::ivec3 unshadowed = At(px);
    // The shadowed sum must fall below 70% of the lit one: for a lit sum of 300, below 210.
    EXPECT_LT(shadowed.r + shadowed.g + shadowed.b,
              (unshadowed.r + unshadowed.g + unshadowed.b) * 7 / 10)
        << "ground in the sphere's shadow at " << spot.x << ", " << spot.z;

    // The title: white strokes in its corner, on a sky that has none.
    int white = 0;
    for (int y = 640; y < 700; ++y)
        for (int x = 96; x < 480; ++x) {
            const glm::ivec3 p = At({x, y});
            white += p.r > 230 && p.g > 230 && p.b > 230;
        }
    EXPECT_GT(white, 1500) << "the line of Chinese text";
    const glm::ivec3 star = At({54, 668});
    EXPECT_GT(star.r, 200);
    EXPECT_LT(star.b, 120) << "the golden star icon";
}

}  // namespace
}  // namespace engine
