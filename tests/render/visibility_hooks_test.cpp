#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/render/components/camera.h"
#include "platform/render/components/mesh_renderer.h"
#include "platform/render/gl/gl_backend.h"
#include "platform/render/render_service.h"
#include "platform/render/window.h"

namespace engine {
namespace {

// Writes down the visibility hooks its object receives.
class VisibilityProbe : public Component {
  public:
    std::vector<std::string> events;
    void OnBecameVisible() override { events.push_back("visible"); }
    void OnBecameInvisible() override { events.push_back("invisible"); }
};

// A camera at the origin looking along +z on the 1280x720 screen and a unit box with a probe,
// run on the null back end (false) or on GL through the offscreen driver (true).
class VisibilityHooks : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        if (GetParam()) {
            std::string error;
            window_ = Window::Open({}, error);
            if (!window_) GTEST_SKIP() << error;
            auto gl = gl::GlBackend::Create({}, error);
            ASSERT_TRUE(gl) << error;
            RenderService::Of(world_).UseBackend(std::move(gl), window_.get(), nullptr);
        }
        SceneObject* eye = world_.CreateObject("Eye");
        camera_ = eye->AddComponent<Camera>();
        camera_->farClipPlane = 100.0f;
        target_ = world_.CreateObject("Target");
        target_->AddComponent<MeshRenderer>();
        probe_ = target_->AddComponent<VisibilityProbe>();
    }
    void TearDown() override {
        world_.Shutdown();
        RenderService::Of(world_).UseBackend(nullptr, nullptr, nullptr);
    }
    // Moves the box, runs one frame and returns the hooks it got.
    std::vector<std::string> MoveTo(glm::vec3 p) {
        target_->Transform().SetPosition(p);
        probe_->events.clear();
        world_.Step(1.0f / 60.0f);
        return probe_->events;
    }

    std::unique_ptr<Window> window_;
    World world_;
    Camera* camera_ = nullptr;
    SceneObject* target_ = nullptr;
    VisibilityProbe* probe_ = nullptr;
};

using Events = std::vector<std::string>;
const Events kNone{}, kShown{"visible"}, kHidden{"invisible"};

TEST_P(VisibilityHooks, BoxCrossingTheFrustum) {
    // Half the view's width at the box's far face (depth 10.5): its left edge decides.
    const float edge = 10.5f * std::tan(glm::radians(30.0f)) * 16.0f / 9.0f;
    struct Step {
        glm::vec3 position;
        Events expected;
        const char* what;
    };
    const Step steps[] = {
        {{0, 0, 10}, kShown, "in front"},
        {{0, 0, 20}, kNone, "still in front"},
        {{0, 0, -10}, kHidden, "behind the camera"},
        {{0, 0, 10}, kShown, "back in front"},
        {{edge + 0.49f, 0, 10}, kNone, "its left half still inside the right edge"},
        {{edge + 0.51f, 0, 10}, kHidden, "just past the right edge"},
        {{0, 0, 99}, kShown, "before the far plane"},
        {{0, 0, 101}, kHidden, "past the far plane"},
        {{0, 0, 0.5f}, kShown, "through the near plane"},
    };
    for (const Step& s : steps) EXPECT_EQ(MoveTo(s.position), s.expected) << s.what;
}

TEST_P(VisibilityHooks, CullingMaskCamerasAndRendererState) {
    EXPECT_EQ(MoveTo({0, 0, 10}), kShown);
    target_->SetLayer(9);
    camera_->cullingMask = ~(1 << 9);
    EXPECT_EQ(MoveTo({0, 0, 10}), kHidden) << "a layer the camera does not draw";
    camera_->cullingMask = -1;
    EXPECT_EQ(MoveTo({0, 0, 10}), kShown);
    camera_->SetEnabled(false);
    EXPECT_EQ(MoveTo({0, 0, 10}), kHidden) << "no camera left";
    // A second camera looking the other way sees the box behind the first.
    camera_->SetEnabled(true);
    SceneObject* back = world_.CreateObject("Back");
    back->Transform().SetEulerAngles({0, 180, 0});
    back->AddComponent<Camera>();
    EXPECT_EQ(MoveTo({0, 0, -10}), kShown) << "seen by the other camera";
    EXPECT_EQ(MoveTo({0, 0, 10}), kNone) << "handed from one camera to the other";
    // A renderer switched off and on announces itself again.
    target_->GetComponent<MeshRenderer>()->SetEnabled(false);
    EXPECT_EQ(MoveTo({0, 0, 10}), kNone) << "switching off sends nothing";
    target_->GetComponent<MeshRenderer>()->SetEnabled(true);
    EXPECT_EQ(MoveTo({0, 0, 10}), kShown);
}

TEST_P(VisibilityHooks, CameraMathsUseTheScreenAndTheCameraRect) {
    target_->Transform().SetPosition({0, 0, 10});
    EXPECT_EQ(RenderService::Of(world_).ScreenSize(), glm::ivec2(1280, 720));
    glm::vec3 s = camera_->WorldToScreenPoint({0, 0, 10});
    EXPECT_NEAR(s.x, 640.0f, 1e-3f);
    EXPECT_NEAR(s.y, 360.0f, 1e-3f);
    EXPECT_NEAR(s.z, 10.0f, 1e-4f);
    camera_->rect = {0.5f, 0.0f, 0.5f, 1.0f};  // right half of the screen
    s = camera_->WorldToScreenPoint({0, 0, 10});
    EXPECT_NEAR(s.x, 960.0f, 1e-3f);
    const Ray ray = camera_->ScreenPointToRay({960.0f, 360.0f});
    EXPECT_NEAR(ray.direction.z, 1.0f, 1e-5f);
    EXPECT_LT(camera_->WorldToViewportPoint({0, 0, -5}).z, 0.0f) << "behind";
    EXPECT_EQ(Camera::Main(), camera_);
}

TEST_P(VisibilityHooks, DrawingWithoutACameraIsReportedOncePerStretch) {
    LogCapture log;
    auto reports = [&] {
        int n = 0;
        for (const std::string& line : log.Lines())
            n += line.find("no enabled camera") != line.npos;
        return n;
    };
    camera_->SetEnabled(false);
    MoveTo({0, 0, 10});
    MoveTo({0, 0, 10});
    const int once = GetParam() ? 1 : 0;  // headless runs draw nothing, so there is no black screen
    EXPECT_EQ(reports(), once);
    camera_->SetEnabled(true);
    MoveTo({0, 0, 10});
    camera_->SetEnabled(false);
    MoveTo({0, 0, 10});
    EXPECT_EQ(reports(), 2 * once);
}

INSTANTIATE_TEST_SUITE_P(NullAndGl, VisibilityHooks, ::testing::Bool(),
                         [](const auto& row) { return row.param ? "Gl" : "Null"; });

}  // namespace
}  // namespace engine
