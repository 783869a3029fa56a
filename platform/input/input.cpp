#include "platform/input/input.hpp"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

#include <glm/common.hpp>

namespace engine {
namespace {

int Index(InputAxis axis) {
    return axis == InputAxis::Horizontal ? 0 : 1;
}

// SDL numbers mouse buttons 1 left, 2 middle, 3 right; the game uses 0 left, 1 right, 2 middle.
int MouseButtonIndex(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

bool ValidMouseButton(int button) {
    return button >= 0 && button < 3;
}

// Looks up an SDL key name without allocating; unknown names give SDLK_UNKNOWN.
SDL_Keycode KeyFromName(std::string_view name) {
    char buffer[64];
    if (name.empty() || name.size() >= sizeof buffer) return SDLK_UNKNOWN;
    std::memcpy(buffer, name.data(), name.size());
    buffer[name.size()] = '\0';
    return SDL_GetKeyFromName(buffer);
}

// SDL reports stick axes as -32768..32767.
float StickValue(Sint16 raw) {
    return std::max(-1.0f, static_cast<float>(raw) / 32767.0f);
}

const TouchSource kMouseTouch{TouchSource::Kind::Mouse, 0, 0};

}  // namespace

Input::Input() {
    controllers_.reserve(4);
    bindings_.reserve(8);
}

Input::~Input() {
    for (Controller& pad : controllers_) {
        if (pad.handle) SDL_GameControllerClose(pad.handle);
    }
}

void Input::BeginFrame() {
    touches_.BeginFrame();
    keys_.BeginFrame();
    std::fill(std::begin(mousePressed_), std::end(mousePressed_), false);
    std::fill(std::begin(mouseReleased_), std::end(mouseReleased_), false);
    for (Controller& pad : controllers_) {
        std::fill(std::begin(pad.pressed), std::end(pad.pressed), false);
        std::fill(std::begin(pad.released), std::end(pad.released), false);
    }
}

void Input::Update(float deltaTime) {
    for (InputAxis axis : {InputAxis::Horizontal, InputAxis::Vertical}) {
        const int i = Index(axis);
        smoothed_[i] = SmoothAxis(smoothed_[i], DigitalAxis(axis), deltaTime, axisSettings_[i]);
    }
}

void Input::SetScreenSize(glm::ivec2 pixels, glm::ivec2 windowSize) {
    pixels_ = glm::max(pixels, glm::ivec2(1));
    window_ = glm::max(windowSize, glm::ivec2(1));
}

void Input::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (event.key.repeat == 0) {
                keys_.Set(event.key.keysym.sym, KeyStates::kKeyboard, event.type == SDL_KEYDOWN);
            }
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;  // SDL's copy of a finger
            mousePosition_ =
                FromWindow(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
            touches_.Move(kMouseTouch, mousePosition_);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID) break;
            HandleMouseButton(event.button, event.type == SDL_MOUSEBUTTONDOWN);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            HandleFinger(event.tfinger);
            break;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
            HandleControllerDevice(event.cdevice);
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (event.caxis.axis < SDL_CONTROLLER_AXIS_MAX) {
                ControllerById(event.caxis.which).axes[event.caxis.axis] =
                    StickValue(event.caxis.value);
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            SetControllerButton(ControllerById(event.cbutton.which), event.cbutton.button,
                                event.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_WINDOWEVENT:
            HandleWindowEvent(event.window);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            SetPaused(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            SetPaused(false);
            break;
        default:
            break;
    }
}

void Input::HandleWindowEvent(const SDL_WindowEvent& event) {
    if (event.event == SDL_WINDOWEVENT_FOCUS_LOST) SetPaused(true);
    if (event.event == SDL_WINDOWEVENT_FOCUS_GAINED) SetPaused(false);
}

void Input::HandleMouseButton(const SDL_MouseButtonEvent& event, bool down) {
    const int button = MouseButtonIndex(event.button);
    if (button < 0) return;
    mousePosition_ = FromWindow(static_cast<float>(event.x), static_cast<float>(event.y));
    if (mouseHeld_[button] != down) (down ? mousePressed_ : mouseReleased_)[button] = true;
    mouseHeld_[button] = down;
    if (button != 0) return;
    if (down) {
        touches_.Down(kMouseTouch, mousePosition_);
    } else {
        touches_.Up(kMouseTouch, mousePosition_);
    }
}

void Input::HandleFinger(const SDL_TouchFingerEvent& event) {
    if (event.touchId == SDL_MOUSE_TOUCHID) return;  // SDL's copy of the mouse; handled above
    const TouchSource source{TouchSource::Kind::Finger, event.touchId, event.fingerId};
    const glm::vec2 position = FromNormalized(event.x, event.y);
    if (event.type == SDL_FINGERDOWN) touches_.Down(source, position);
    if (event.type == SDL_FINGERMOTION) touches_.Move(source, position);
    if (event.type == SDL_FINGERUP) touches_.Up(source, position);
}

void Input::HandleControllerDevice(const SDL_ControllerDeviceEvent& event) {
    if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
        RemoveController(event.which);
        return;
    }
    // For an added device `which` is a device index; SDL's events then use its instance id.
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
    SDL_GameController* handle = SDL_GameControllerOpen(event.which);
    if (!handle) return;
    Controller& pad = ControllerById(SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(handle)));
    if (pad.handle) {
        SDL_GameControllerClose(handle);  // already open
    } else {
        pad.handle = handle;
    }
}

void Input::RemoveController(SDL_JoystickID id) {
    auto it = std::find_if(controllers_.begin(), controllers_.end(),
                           [&](const Controller& pad) { return pad.id == id; });
    if (it == controllers_.end()) return;
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) SetControllerButton(*it, b, false);
    if (it->handle) SDL_GameControllerClose(it->handle);
    controllers_.erase(it);
}

Input::Controller& Input::ControllerById(SDL_JoystickID id) {
    for (Controller& pad : controllers_) {
        if (pad.id == id) return pad;
    }
    Controller& pad = controllers_.emplace_back();
    pad.id = id;
    return pad;
}

void Input::SetControllerButton(Controller& pad, int button, bool down) {
    if (button < 0 || button >= SDL_CONTROLLER_BUTTON_MAX || pad.held[button] == down) return;
    pad.held[button] = down;
    (down ? pad.pressed : pad.released)[button] = true;
    for (const Binding& binding : bindings_) {
        if (binding.button != button) continue;
        // Held while any controller holds the bound button.
        keys_.Set(binding.key, KeyStates::kController,
                  GetControllerButton(static_cast<SDL_GameControllerButton>(button)));
    }
}

void Input::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    if (paused) {
        // Key-up and button-up events are not delivered while the window is away, so release
        // everything now rather than leave keys stuck down.
        keys_.ReleaseAll(KeyStates::kKeyboard);
        touches_.CancelAll();
        for (int b = 0; b < 3; ++b) {
            if (mouseHeld_[b]) mouseReleased_[b] = true;
            mouseHeld_[b] = false;
        }
        for (Controller& pad : controllers_) {
            for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) SetControllerButton(pad, b, false);
            std::fill(std::begin(pad.axes), std::end(pad.axes), 0.0f);
        }
    }
    if (pauseHandler_) pauseHandler_(paused);
}

glm::vec2 Input::FromWindow(float x, float y) const {
    const glm::vec2 scale = glm::vec2(pixels_) / glm::vec2(window_);
    return {x * scale.x, static_cast<float>(pixels_.y) - y * scale.y};
}

glm::vec2 Input::FromNormalized(float x, float y) const {
    return {x * static_cast<float>(pixels_.x), (1.0f - y) * static_cast<float>(pixels_.y)};
}

const Touch& Input::GetTouch(int index) const {
    if (index < 0 || index >= TouchCount()) {
        throw std::out_of_range("Input::GetTouch: index " + std::to_string(index) + " with " +
                                std::to_string(TouchCount()) + " touches");
    }
    return touches_.Touches()[static_cast<std::size_t>(index)];
}

const Touch* Input::FindTouch(int fingerId) const {
    for (const Touch& t : touches_.Touches()) {
        if (t.fingerId == fingerId) return &t;
    }
    return nullptr;
}

bool Input::GetMouseButton(int button) const {
    return ValidMouseButton(button) && mouseHeld_[button];
}
bool Input::GetMouseButtonDown(int button) const {
    return ValidMouseButton(button) && mousePressed_[button];
}
bool Input::GetMouseButtonUp(int button) const {
    return ValidMouseButton(button) && mouseReleased_[button];
}

bool Input::GetKey(std::string_view name) const {
    return GetKey(KeyFromName(name));
}
bool Input::GetKeyDown(std::string_view name) const {
    return GetKeyDown(KeyFromName(name));
}
bool Input::GetKeyUp(std::string_view name) const {
    return GetKeyUp(KeyFromName(name));
}

float Input::DigitalAxis(InputAxis axis) const {
    const bool horizontal = axis == InputAxis::Horizontal;
    const SDL_Keycode negative[2] = {horizontal ? SDLK_LEFT : SDLK_DOWN,
                                     horizontal ? SDLK_a : SDLK_s};
    const SDL_Keycode positive[2] = {horizontal ? SDLK_RIGHT : SDLK_UP,
                                     horizontal ? SDLK_d : SDLK_w};
    const auto dpadNegative =
        horizontal ? SDL_CONTROLLER_BUTTON_DPAD_LEFT : SDL_CONTROLLER_BUTTON_DPAD_DOWN;
    const auto dpadPositive =
        horizontal ? SDL_CONTROLLER_BUTTON_DPAD_RIGHT : SDL_CONTROLLER_BUTTON_DPAD_UP;
    const bool neg =
        keys_.Held(negative[0]) || keys_.Held(negative[1]) || GetControllerButton(dpadNegative);
    const bool pos =
        keys_.Held(positive[0]) || keys_.Held(positive[1]) || GetControllerButton(dpadPositive);
    return (pos ? 1.0f : 0.0f) - (neg ? 1.0f : 0.0f);
}

float Input::AnalogAxis(InputAxis axis) const {
    const int i = Index(axis);
    float value = injected_[i];
    for (const Controller& pad : controllers_) {
        // The stick's y grows downward; the axis grows upward.
        const float stick = axis == InputAxis::Horizontal ? pad.axes[SDL_CONTROLLER_AXIS_LEFTX]
                                                          : -pad.axes[SDL_CONTROLLER_AXIS_LEFTY];
        value = Stronger(value, ApplyDeadZone(stick, axisSettings_[i].deadZone));
    }
    return value;
}

float Input::GetAxis(InputAxis axis) const {
    return Stronger(smoothed_[Index(axis)], AnalogAxis(axis));
}

float Input::GetAxisRaw(InputAxis axis) const {
    return Stronger(DigitalAxis(axis), AnalogAxis(axis));
}

InputAxis Input::AxisByName(std::string_view name) {
    if (name == "Horizontal") return InputAxis::Horizontal;
    if (name == "Vertical") return InputAxis::Vertical;
    throw std::invalid_argument("Unknown input axis '" + std::string(name) +
                                "' (the axes are \"Horizontal\" and \"Vertical\")");
}

float Input::GetAxis(std::string_view name) const {
    return GetAxis(AxisByName(name));
}
float Input::GetAxisRaw(std::string_view name) const {
    return GetAxisRaw(AxisByName(name));
}

void Input::SetAxisSettings(InputAxis axis, const AxisSettings& settings) {
    axisSettings_[Index(axis)] = settings;
}

bool Input::AnyController(ButtonFlags flags, SDL_GameControllerButton button) const {
    if (button < 0 || button >= SDL_CONTROLLER_BUTTON_MAX) return false;
    return std::any_of(controllers_.begin(), controllers_.end(),
                       [&](const Controller& pad) { return (pad.*flags)[button]; });
}

bool Input::GetControllerButton(SDL_GameControllerButton button) const {
    return AnyController(&Controller::held, button);
}
bool Input::GetControllerButtonDown(SDL_GameControllerButton button) const {
    return AnyController(&Controller::pressed, button);
}
bool Input::GetControllerButtonUp(SDL_GameControllerButton button) const {
    return AnyController(&Controller::released, button);
}

float Input::GetControllerAxis(SDL_GameControllerAxis axis) const {
    if (axis < 0 || axis >= SDL_CONTROLLER_AXIS_MAX) return 0.0f;
    float value = 0.0f;
    for (const Controller& pad : controllers_) value = Stronger(value, pad.axes[axis]);
    return value;
}

void Input::BindControllerButton(SDL_GameControllerButton button, SDL_Keycode key) {
    bindings_.push_back({button, key});
    if (GetControllerButton(button)) keys_.Set(key, KeyStates::kController, true);
}

void Input::InjectKey(SDL_Keycode key, bool down) {
    keys_.Set(key, KeyStates::kInjected, down);
}

void Input::InjectTouch(int id, TouchPhase phase, glm::vec2 position) {
    const TouchSource source{TouchSource::Kind::Injected, 0, id};
    switch (phase) {
        case TouchPhase::Began:
            touches_.Down(source, position);
            break;
        case TouchPhase::Moved:
            touches_.Move(source, position);
            break;
        case TouchPhase::Ended:
            touches_.Up(source, position);
            break;
        case TouchPhase::Canceled:
            touches_.Cancel(source);
            break;
        case TouchPhase::Stationary:
            break;
    }
}

void Input::InjectAxis(InputAxis axis, float value) {
    injected_[Index(axis)] = std::clamp(value, -1.0f, 1.0f);
}

void Input::InjectFocus(bool focused) {
    SetPaused(!focused);
}

}  // namespace engine
