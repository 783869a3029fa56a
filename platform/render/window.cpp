/*
 * Opens an SDL window with an OpenGL context and owns both until destruction. Open runs in a fixed
 * order: video subsystem, context attributes, window, context, then swap interval. A failure at
 * any step fills the error text and returns null, and the destructor releases whatever had been
 * created by then.
 */
#include "platform/render/window.h"

#include <SDL2/SDL.h>
#include <fmt/format.h>

#include "platform/render/render_log.h"

namespace engine {

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = fmt::format(
            "cannot start SDL video: {}. Without a display, set "
            "SDL_VIDEODRIVER=offscreen or run with --headless",
            SDL_GetError());
        return nullptr;
    }
    // From here on an early return runs the destructor, which also balances the SDL_InitSubSystem
    // call above. The return before this point must not do that, since the subsystem never
    // started.
    std::unique_ptr<Window> w(new Window());
    // SDL reads these attributes when it creates the window and context, so they have to be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (!w->window_) {
        error =
            fmt::format("cannot open a {}x{} window on the \"{}\" video driver: {}", options.width,
                        options.height, SDL_GetCurrentVideoDriver(), SDL_GetError());
        return nullptr;
    }
    w->fullscreen_ = options.fullscreen;
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        error = fmt::format(
            "cannot create an OpenGL 3.3 core context on the \"{}\" video "
            "driver: {}",
            SDL_GetCurrentVideoDriver(), SDL_GetError());
        return nullptr;
    }
    // The swap interval set below applies to the current context.
    SDL_GL_MakeCurrent(w->window_, w->context_);
    // Adaptive vsync where the driver has it, plain vsync otherwise.
    if (options.vsync && SDL_GL_SetSwapInterval(-1) != 0 && SDL_GL_SetSwapInterval(1) != 0)
        RenderLogInfo(fmt::format("vsync is not available on \"{}\"", w->VideoDriver()));
    // Set explicitly because a driver may start with vsync on.
    if (!options.vsync) SDL_GL_SetSwapInterval(0);
    const glm::ivec2 px = w->DrawableSize();
    RenderLogInfo(fmt::format("window {}x{} ({}x{} pixels) on \"{}\"", options.width,
                              options.height, px.x, px.y, w->VideoDriver()));
    return w;
}

Window::~Window() {
    // The context goes before its window, and the subsystem last. Either handle can be null when
    // Open stopped halfway.
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 Window::DrawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

glm::ivec2 Window::Size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

void Window::SetFullscreen(bool on) {
    // The flag follows only a successful switch, so the next F11 toggles from the state the window
    // is really in.
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
        fullscreen_ = on;
    else
        RenderLogWarn(fmt::format("cannot switch fullscreen: {}", SDL_GetError()));
}

bool Window::HandleEvent(const SDL_Event& event) {
    // Key repeats are skipped; otherwise holding F11 would flip the mode back and forth.
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11 && !event.key.repeat) {
        SetFullscreen(!fullscreen_);
        return true;
    }
    return false;
}

void Window::Present() {
    SDL_GL_SwapWindow(window_);
}

std::string Window::VideoDriver() const {
    // SDL returns null when no video driver is running, and a std::string must not be built from
    // null.
    const char* name = SDL_GetCurrentVideoDriver();
    return name ? name : "none";
}

}  // namespace engine
