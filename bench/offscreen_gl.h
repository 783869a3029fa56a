#pragma once
// A window on SDL's offscreen driver (unless SDL_VIDEODRIVER says otherwise) and the GL back end
// drawing straight into it, as the game draws when it takes no screenshot.

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/render/gl/gl_backend.h"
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

}  // namespace bench
