/*
 * Connects the world to an SDL window. MakeWindowDriver opens the window, builds the GL back end
 * and the text drawer, hands both to the world's render service and returns a driver for the loop.
 * Each frame the driver turns SDL events and the clock into input and a frame time, then presents
 * what was drawn; at the end it can save a screenshot. Its destructor still uses the world's
 * render service, so the world must outlive it.
 */
#include "app/window_driver.h"

#include <SDL.h>

#include <algorithm>

#include "platform/engine/log.h"
#include "platform/engine/paths.h"
#include "platform/engine/world.h"
#include "platform/input/input.hpp"
#include "platform/input/sdl_input.h"
#include "platform/render/gl/gl_backend.h"
#include "platform/render/render_service.h"
#include "platform/render/screenshot.h"
#include "platform/render/text_drawer.h"
#include "platform/render/window.h"

namespace app {
namespace {

// Runs bounded by --frames step at this fixed time, so that what they draw (and their
// screenshots) does not depend on the machine's speed.
constexpr float kFixedFrame = 1.0f / 60.0f;

class WindowDriver : public FrameDriver {
  public:
    WindowDriver(const AppOptions& options, engine::World& world,
                 std::unique_ptr<engine::Window> window)
        : world_(world),
          window_(std::move(window)),
          screenshot_(options.screenshot),
          fixedStep_(options.frames >= 0) {}

    ~WindowDriver() override {
        // GL objects must go while the window's context still exists.
        engine::RenderService::Of(world_).UseBackend(nullptr, nullptr, nullptr);
    }

    // Returns false once a quit event arrives, but still drains the queue and finishes the frame's
    // input first.
    bool BeginFrame(engine::World& world, float& dt) override {
        engine::Input* input = world.GetService<engine::Input>();
        // The adapter is bound to one Input, so a different service replaces it and a missing one
        // drops it.
        if (input != fedInput_) {
            sdlInput_ = input ? std::make_unique<engine::SdlInput>(*input) : nullptr;
            fedInput_ = input;
        }
        if (input) input->BeginFrame();
        SDL_Event event;
        bool open = true;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT) open = false;
            if (window_->HandleEvent(event)) continue;
            if (sdlInput_) sdlInput_->HandleEvent(event);
        }
        if (input) input->SetScreenSize(window_->DrawableSize(), window_->Size());
        const uint64_t now = SDL_GetPerformanceCounter();
        // The first frame has no earlier reading and takes the fixed step. Later ones divide ticks
        // by frequency: 20,000,000 ticks at 1,000,000,000 a second give 0.02 s.
        dt = last_ && !fixedStep_
                 ? float(double(now - last_) / double(SDL_GetPerformanceFrequency()))
                 : kFixedFrame;
        last_ = now;
        if (input) {
            FeedInput(*input);
            input->Update(dt);
        }
        return open;
    }

    void EndFrame(engine::World&) override { window_->Present(); }

    // With no screenshot path there is nothing to save and the run counts as successful; a failed
    // save is logged and returns false.
    bool Finish(engine::World& world) override {
        if (screenshot_.empty()) return true;
        std::string error;
        if (!engine::SaveScreenshot(engine::RenderService::Of(world).Backend(), screenshot_,
                                    error)) {
            engine::Log::Error("{}", error);
            return false;
        }
        engine::Log::Info("screenshot written to {}", screenshot_);
        return true;
    }

  private:
    engine::World& world_;
    std::unique_ptr<engine::Window> window_;
    engine::Input* fedInput_ = nullptr;
    std::unique_ptr<engine::SdlInput> sdlInput_;  // SDL's events into fedInput_
    std::string screenshot_;
    bool fixedStep_;
    uint64_t last_ = 0;
};

}  // namespace

std::unique_ptr<FrameDriver> MakeWindowDriver(const AppOptions& options, engine::World& world) {
    std::string error;
    engine::WindowOptions windowOptions;
    windowOptions.width = options.windowWidth;
    windowOptions.height = options.windowHeight;
    // Opened first, because the GL objects made below need its context.
    std::unique_ptr<engine::Window> window = engine::Window::Open(windowOptions, error);
    if (!window) {
        engine::Log::Error("{}", error);
        return nullptr;
    }
    // Sticks and buttons map onto the same axes and keys; the game runs without them too.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        engine::Log::Warn("no game controllers: {}", SDL_GetError());
    engine::gl::GlBackend::Options glOptions;
    glOptions.shaderLoader = engine::gl::ShaderFileLoader(engine::AssetPath("shaders"));
    // Only a screenshot reads frames back; otherwise they go straight to the window.
    glOptions.keepFrames = !options.screenshot.empty();
    std::unique_ptr<engine::gl::GlBackend> backend =
        engine::gl::GlBackend::Create(std::move(glOptions), error);
    if (!backend) {
        engine::Log::Error("cannot draw: {}", error);
        return nullptr;
    }
    std::unique_ptr<engine::TextDrawer> text = engine::TextDrawer::CreateDefault(error);
    if (!text) {
        engine::Log::Error("cannot draw text: {}", error);
        // Locals are destroyed in reverse order, so on this return the back end goes before the
        // window.
        return nullptr;
    }
    // The service gets a plain pointer to the window while the driver takes ownership. Moving the
    // unique_ptr leaves the Window at the same address, so the pointer stays good until the
    // driver's destructor replaces it with null.
    engine::RenderService::Of(world).UseBackend(std::move(backend), window.get(), std::move(text));
    return std::make_unique<WindowDriver>(options, world, std::move(window));
}

// Only the screenshot path is checked; an empty one passes.
bool CheckHeadlessOptions(const AppOptions& options) {
    if (options.screenshot.empty()) return true;
    engine::Log::Error(
        "--screenshot needs drawn frames, which --headless does not make; "
        "without a display run with SDL_VIDEODRIVER=offscreen instead");
    return false;
}

}  // namespace app
