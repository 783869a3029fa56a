#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

union SDL_Event;
struct SDL_Window;

namespace engine {

/// How the game window opens.
struct WindowOptions {
    std::string title = "Hero City";  ///< Title bar text.
    int width = 1280;                 ///< Width in screen points (landscape by default).
    int height = 720;                 ///< Height in screen points.
    bool resizable = true;            ///< The player may resize it.
    bool fullscreen = false;          ///< Start in (desktop) fullscreen.
    bool vsync = true;                ///< Wait for the display's refresh when presenting.
};

/// The SDL window with its OpenGL 3.3 core context. Works the same on a desktop and on SDL's
/// offscreen video driver (EGL with Mesa), which needs no display.
class Window {
  public:
    /// Opens the window and makes its GL context current; null with `error` saying why.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// The SDL window.
    SDL_Window* Sdl() const { return window_; }
    /// Size of the drawable area in pixels (larger than `Size` on high-DPI screens).
    glm::ivec2 DrawableSize() const;
    /// Size in screen points, as mouse and touch events report positions.
    glm::ivec2 Size() const;
    /// True while fullscreen.
    bool Fullscreen() const { return fullscreen_; }
    /// Enters or leaves desktop fullscreen.
    void SetFullscreen(bool on);
    /// Handles the window's own events: F11 toggles fullscreen. True when it used the event.
    bool HandleEvent(const SDL_Event& event);
    /// Shows the frame drawn since the last call.
    void Present();
    /// Name of SDL's video driver ("x11", "wayland", "offscreen", ...).
    std::string VideoDriver() const;

  private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool fullscreen_ = false;
};

}  // namespace engine
