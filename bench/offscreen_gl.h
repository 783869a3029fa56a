#pragma once
// A window on SDL's offscreen driver (unless SDL_VIDEODRIVER says otherwise) and the GL back end
// drawing straight into it, as the game draws when it takes no screenshot.

#include <cstdlib>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "platform/engine/world.h"
#include "platform/render/gl/gl_backend.h"
#include "platform/render/render_service.h"
#include "platform/render/window.h"

namespace bench {

/// Opens both; false with `error` set (and nothing open) when this machine has no GL.
inline bool OpenOffscreenGl(std::unique_ptr<engine::Window>& window,
                            std::unique_ptr<engine::gl::GlBackend>& backend, std::string& error) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::WindowOptions options;
    options.vsync = false;
    window = engine::Window::Open(options, error);
    if (!window) return false;
    engine::gl::GlBackend::Options backendOptions;
    backendOptions.keepFrames = false;
    backend = engine::gl::GlBackend::Create(backendOptions, error);
    if (!backend) window.reset();
    return backend != nullptr;
}

/// Makes `world` draw through GL into an offscreen `window` from now on. Declare the window
/// before the world so that it outlives the world's drawing. False, with the benchmark skipped
/// for the reason, when this machine has no GL.
inline bool DrawOffscreen(engine::World& world, std::unique_ptr<engine::Window>& window,
                          benchmark::State& state) {
    std::unique_ptr<engine::gl::GlBackend> backend;
    std::string error;
    if (!OpenOffscreenGl(window, backend, error)) {
        state.SkipWithError(error.c_str());
        return false;
    }
    engine::RenderService::Of(world).UseBackend(std::move(backend), window.get(), nullptr);
    return true;
}

}  // namespace bench
