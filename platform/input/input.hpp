#pragma once

// The player's input for one frame: touches (the left mouse button counts as one), keys, the
// mouse, game controllers and the named axes "Horizontal" and "Vertical". The app's window
// feeds it device reports (platform/input/sdl_input.h turns SDL's events into them); tests,
// scripts and headless runs inject input instead. Keys and buttons are the engine's own codes
// (platform/input/keys.hpp), so nothing here depends on the window system.
//
// Each frame: BeginFrame(), then the device reports (and any Inject calls), then
// Update(deltaTime); game code reads the state after that. Screen positions are pixels with the
// origin at the bottom-left, as the camera maths uses.

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/input/axis.hpp"
#include "platform/input/key_states.hpp"
#include "platform/input/keys.hpp"
#include "platform/input/touch_tracker.hpp"

namespace engine {

enum class InputAxis { Horizontal, Vertical };  // the named axes

class Input {
  public:
    using PauseHandler = std::function<void(bool paused)>;  // true on pause, false on resume

    Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // --- the frame ---
    void BeginFrame();  // before this frame's reports: clears last frame's presses, ends touches
    void Update(float deltaTime);  // after this frame's reports: advances the smoothed axes
    // Drawable size in pixels and window size in window coordinates (they differ on high-DPI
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
    float MouseScrollDelta() const { return wheel_; }  // wheel steps this frame, up positive

    // --- keys, by code (Key::J, Key::Space...) or name ("j", "space", "left"; any case) ---
    bool GetKey(Key key) const { return keys_.Held(int(key)); }         // held
    bool GetKeyDown(Key key) const { return keys_.Pressed(int(key)); }  // pressed this frame
    bool GetKeyUp(Key key) const { return keys_.Released(int(key)); }   // released this frame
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
    bool GetControllerButton(GamepadButton button) const;                          // held
    bool GetControllerButtonDown(GamepadButton button) const;  // pressed this frame
    bool GetControllerButtonUp(GamepadButton button) const;    // released this frame
    float GetControllerAxis(GamepadAxis axis) const;           // -1..1 (y down), dead zone off
    // Makes a controller button act as a key as well (e.g. A as Space for jumping).
    void BindControllerButton(GamepadButton button, Key key);

    // --- application focus ---
    void SetPauseHandler(PauseHandler handler) { pauseHandler_ = std::move(handler); }  // notified
    bool ApplicationPaused() const { return paused_; }  // focus lost or sent to the background

    // --- device reports, from the window's event pump (sdl_input.h) ---
    void KeyboardKey(Key key, bool down);       // a key went down or up (auto-repeat filtered out)
    void MouseMoved(glm::vec2 windowPosition);  // window coordinates, top-left origin
    // Button 0 left, 1 right, 2 middle (others are ignored), at a window position.
    void MouseButton(int button, bool down, glm::vec2 windowPosition);
    void MouseWheel(float steps);  // the wheel turned (up positive); also injects in tests
    // A finger of a touch device: Began, Moved or Ended at 0..1 of the window, top-left origin.
    void Finger(std::int64_t device, std::int64_t finger, TouchPhase phase, glm::vec2 normalized);
    void ControllerAdded(int pad);    // a pad with this id is connected
    void ControllerRemoved(int pad);  // unplugged: its held buttons are released
    void ControllerButton(int pad, GamepadButton button, bool down);  // a pad's button
    void ControllerAxis(int pad, GamepadAxis axis, float value);      // clamped to -1..1

    // --- injected input (tests, headless runs, replays) ---
    void InjectKey(Key key, bool down);  // press or release a key
    // A touch under the caller's own id: Began, Moved, Ended or Canceled (Stationary is implied).
    void InjectTouch(int id, TouchPhase phase, glm::vec2 position);
    void InjectAxis(InputAxis axis, float value);  // an analog value held until injected again
    void InjectFocus(bool focused);                // as if the window lost or gained focus

  private:
    struct Controller {
        int id = -1;
        float axes[kGamepadAxisCount] = {};
        bool held[kGamepadButtonCount] = {};
        bool pressed[kGamepadButtonCount] = {};
        bool released[kGamepadButtonCount] = {};
    };
    struct Binding {
        GamepadButton button;
        Key key;
    };

    using ButtonFlags = bool (Controller::*)[kGamepadButtonCount];
    bool AnyController(ButtonFlags flags, GamepadButton button) const;
    void SetControllerButton(Controller& pad, int button, bool down);
    Controller& ControllerById(int id);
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
    float wheel_ = 0.0f;  // wheel steps this frame
    std::vector<Controller> controllers_;
    std::vector<Binding> bindings_;
    AxisSettings axisSettings_[2];
    float smoothed_[2] = {};  // key part of each axis after smoothing
    float injected_[2] = {};  // injected analog value of each axis
    bool paused_ = false;
    PauseHandler pauseHandler_;
};

}  // namespace engine
