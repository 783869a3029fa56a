#pragma once

// The player's input for one frame: touches (the left mouse button counts as one), keys, the
// mouse, game controllers and the named axes "Horizontal" and "Vertical". Fed SDL events by the
// app, or injected input in tests and headless runs.
//
// Each frame: BeginFrame(), then HandleEvent() for every SDL event (and any Inject calls), then
// Update(deltaTime); game code reads the state after that. Screen positions are pixels with the
// origin at the bottom-left, as the camera maths uses.

#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_gamecontroller.h>
#include <SDL2/SDL_keycode.h>
#include <glm/vec2.hpp>

#include "platform/input/axis.hpp"
#include "platform/input/key_states.hpp"
#include "platform/input/touch_tracker.hpp"

namespace engine {

enum class InputAxis { Horizontal, Vertical };  // the named axes

class Input {
  public:
    using PauseHandler = std::function<void(bool paused)>;  // true on pause, false on resume

    Input();
    ~Input();  // closes the game controllers it opened
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // --- the frame ---
    void BeginFrame();  // before this frame's events: clears last frame's presses, ends touches
    void HandleEvent(const SDL_Event& event);  // feed every SDL event; ignores the ones it lacks
    void Update(float deltaTime);  // after this frame's events: advances the smoothed axes
    // Drawable size in pixels and window size in SDL window coordinates (they differ on high-DPI
    // screens); call at start-up and whenever the window changes size. Default 1280x720 for both.
    void SetScreenSize(glm::ivec2 pixels, glm::ivec2 windowSize);
    glm::ivec2 ScreenSize() const { return pixels_; }  // drawable size in pixels

    // --- touches (fingers, and the left mouse button) ---
    int TouchCount() const { return static_cast<int>(touches_.Touches().size()); }  // this frame
    const Touch& GetTouch(int index) const;  // 0 <= index < TouchCount()
    std::span<const Touch> Touches() const { return touches_.Touches(); }  // all of this frame
    const Touch* FindTouch(int fingerId) const;  // the touch with this id, or nullptr

    // --- mouse (buttons: 0 left, 1 right, 2 middle) ---
    glm::vec2 MousePosition() const { return mousePosition_; }  // pixels, bottom-left origin
    bool GetMouseButton(int button) const;                      // held
    bool GetMouseButtonDown(int button) const;                  // pressed this frame
    bool GetMouseButtonUp(int button) const;                    // released this frame

    // --- keys, by SDL keycode (SDLK_j, SDLK_SPACE...) or SDL key name ("J", "Space", "Left") ---
    bool GetKey(SDL_Keycode key) const { return keys_.Held(key); }         // held
    bool GetKeyDown(SDL_Keycode key) const { return keys_.Pressed(key); }  // pressed this frame
    bool GetKeyUp(SDL_Keycode key) const { return keys_.Released(key); }   // released this frame
    bool GetKey(std::string_view name) const;      // held; unknown names are never held
    bool GetKeyDown(std::string_view name) const;  // pressed this frame
    bool GetKeyUp(std::string_view name) const;    // released this frame

    // --- named axes: arrows and WASD, the D-pad, the left stick, injected values ---
    float GetAxis(InputAxis axis) const;            // -1..1, keys smoothed, sticks as they are
    float GetAxisRaw(InputAxis axis) const;         // -1..1, keys as -1/0/1, no smoothing
    float GetAxis(std::string_view name) const;     // by name; throws std::invalid_argument
    float GetAxisRaw(std::string_view name) const;  // by name; throws as GetAxis does
    void SetAxisSettings(InputAxis axis, const AxisSettings& settings);  // tune an axis
    static InputAxis AxisByName(std::string_view name);  // throws std::invalid_argument

    // --- game controllers (any connected one) ---
    int ControllerCount() const { return static_cast<int>(controllers_.size()); }  // known pads
    bool GetControllerButton(SDL_GameControllerButton button) const;               // held
    bool GetControllerButtonDown(SDL_GameControllerButton button) const;  // pressed this frame
    bool GetControllerButtonUp(SDL_GameControllerButton button) const;    // released this frame
    float GetControllerAxis(SDL_GameControllerAxis axis) const;  // -1..1 (y down), dead zone off
    // Makes a controller button act as a key as well (e.g. A as Space for jumping).
    void BindControllerButton(SDL_GameControllerButton button, SDL_Keycode key);

    // --- application focus ---
    void SetPauseHandler(PauseHandler handler) { pauseHandler_ = std::move(handler); }  // notified
    bool ApplicationPaused() const { return paused_; }  // focus lost or sent to the background

    // --- injected input (tests, headless runs, replays) ---
    void InjectKey(SDL_Keycode key, bool down);  // press or release a key
    // A touch under the caller's own id: Began, Moved, Ended or Canceled (Stationary is implied).
    void InjectTouch(int id, TouchPhase phase, glm::vec2 position);
    void InjectAxis(InputAxis axis, float value);  // an analog value held until injected again
    void InjectFocus(bool focused);                // as if the window lost or gained focus

  private:
    struct Controller {
        SDL_JoystickID id = -1;
        SDL_GameController* handle = nullptr;  // null when known only from its events
        float axes[SDL_CONTROLLER_AXIS_MAX] = {};
        bool held[SDL_CONTROLLER_BUTTON_MAX] = {};
        bool pressed[SDL_CONTROLLER_BUTTON_MAX] = {};
        bool released[SDL_CONTROLLER_BUTTON_MAX] = {};
    };
    struct Binding {
        SDL_GameControllerButton button;
        SDL_Keycode key;
    };

    using ButtonFlags = bool (Controller::*)[SDL_CONTROLLER_BUTTON_MAX];
    bool AnyController(ButtonFlags flags, SDL_GameControllerButton button) const;
    void HandleWindowEvent(const SDL_WindowEvent& event);
    void HandleMouseButton(const SDL_MouseButtonEvent& event, bool down);
    void HandleFinger(const SDL_TouchFingerEvent& event);
    void HandleControllerDevice(const SDL_ControllerDeviceEvent& event);
    void SetControllerButton(Controller& pad, int button, bool down);
    void RemoveController(SDL_JoystickID id);
    Controller& ControllerById(SDL_JoystickID id);
    void SetPaused(bool paused);
    glm::vec2 FromWindow(float x, float y) const;      // window coordinates -> pixels
    glm::vec2 FromNormalized(float x, float y) const;  // 0..1, top-left origin -> pixels
    float DigitalAxis(InputAxis axis) const;           // keys and D-pad: -1, 0 or 1
    float AnalogAxis(InputAxis axis) const;            // sticks and injected values

    glm::ivec2 pixels_{1280, 720};
    glm::ivec2 window_{1280, 720};
    TouchTracker touches_;
    KeyStates keys_;
    glm::vec2 mousePosition_{0.0f};
    bool mouseHeld_[3] = {};
    bool mousePressed_[3] = {};
    bool mouseReleased_[3] = {};
    std::vector<Controller> controllers_;
    std::vector<Binding> bindings_;
    AxisSettings axisSettings_[2];
    float smoothed_[2] = {};  // key part of each axis after smoothing
    float injected_[2] = {};  // injected analog value of each axis
    bool paused_ = false;
    PauseHandler pauseHandler_;
};

}  // namespace engine
