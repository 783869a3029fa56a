#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/render/gl/gl_backend.h"
#include "platform/render/view_setup.h"
#include "platform/render/window.h"

namespace engine::test {

// A 320x180 window on SDL's offscreen driver with the GL back end; skips the test when no
// GL context can be made on this machine.
class GlFixture : public ::testing::Test {
  protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 180;

    void SetUp() override {
        std::string error;
        WindowOptions options;
        options.width = kWidth;
        options.height = kHeight;
        options.vsync = false;
        window_ = Window::Open(options, error);
        if (!window_) GTEST_SKIP() << error;
        backend_ = gl::GlBackend::Create({}, error);
        ASSERT_TRUE(backend_) << error;
    }
    void TearDown() override {
        backend_.reset();
        window_.reset();
    }

    // A view from `eye` looking at `target` over the whole window; `CameraOf` gives its camera.
    ViewData LookAt(glm::vec3 eye, glm::vec3 target, float fov = 60.0f) {
        camera_.position = eye;
        camera_.rotation = glm::quatLookAtLH(glm::normalize(target - eye), glm::vec3(0, 1, 0));
        camera_.fieldOfView = fov;
        camera_.nearClip = 0.1f;
        camera_.farClip = 200.0f;
        camera_.pixelWidth = kWidth;
        camera_.pixelHeight = kHeight;
        return MakeView(camera_, {0, 0, kWidth, kHeight});
    }
    // The camera of the last `LookAt`.
    const CameraDesc& CameraOf() const { return camera_; }

    // Draws one view and reads the frame back.
    Image Render(const RenderView& view, const Overlay* overlay = nullptr) {
        backend_->BeginFrame({kWidth, kHeight});
        backend_->DrawView(view);
        if (overlay) backend_->DrawOverlay(*overlay);
        backend_->EndFrame();
        Image image;
        std::string error;
        EXPECT_TRUE(backend_->ReadFrame(image, error)) << error;
        return image;
    }

    CameraDesc camera_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<gl::GlBackend> backend_;
};

// Pixel (x, y) with y counted from the bottom, as the screen's coordinates are.
inline glm::ivec4 PixelAt(const Image& image, int x, int y) {
    const uint8_t* p = image.At(x, image.height - 1 - y);
    return {p[0], p[1], p[2], p[3]};
}

}  // namespace engine::test
