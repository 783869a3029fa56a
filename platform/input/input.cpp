/*
 * Collects keyboard, mouse, finger, controller and injected events into state that can be polled
 * during a frame. Events change what is held and set pressed or released flags on a change;
 * BeginFrame clears those flags, so it has to run before the frame's events arrive. Update then
 * smooths the key axes and should follow the events. Keys are set per source, so keyboard, bound
 * controller buttons and injection are told apart. Positions from the window and from fingers are
 * converted to pixels with y growing upward.
 */
#include "platform/input/input.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>

#include <glm/common.hpp>

namespace engine {
namespace {

int Index(InputAxis axis) {
    return axis == InputAxis::Horizontal ? 0 : 1;
}

bool ValidMouseButton(int button) {
    return button >= 0 && button < 3;
}

// One fixed source, so that press, move and release of the left button belong to the same touch.
const TouchSource kMouseTouch{TouchSource::Kind::Mouse, 0, 0};

}  // namespace

Input::Input() {
    controllers_.reserve(4);
    bindings_.reserve(8);
}

void Input::MouseWheel(float steps) {
    wheel_ += steps;
}

// Resets only what lasts a single frame; held buttons, stick values and injected axes carry over.
void Input::BeginFrame() {
    touches_.BeginFrame();
    keys_.BeginFrame();
    std::fill(std::begin(mousePressed_), std::end(mousePressed_), false);
    std::fill(std::begin(mouseReleased_), std::end(mouseReleased_), false);
    wheel_ = 0.0f;
    for (Controller& pad : controllers_) {
        std::fill(std::begin(pad.pressed), std::end(pad.pressed), false);
        std::fill(std::begin(pad.released), std::end(pad.released), false);
    }
}

void Input::Update(float deltaTime) {
    for (InputAxis axis : {InputAxis::Horizontal, InputAxis::Vertical}) {
        const int i = Index(axis);
        // Only the digital part is smoothed; sticks are added unsmoothed in GetAxis.
        smoothed_[i] = SmoothAxis(smoothed_[i], DigitalAxis(axis), deltaTime, axisSettings_[i]);
    }
}

void Input::SetScreenSize(glm::ivec2 pixels, glm::ivec2 windowSize) {
    // At least 1 each way, so a window reported as 0 x 0 cannot cause a division by zero in
    // FromWindow.
    pixels_ = glm::max(pixels, glm::ivec2(1));
    window_ = glm::max(windowSize, glm::ivec2(1));
}

void Input::KeyboardKey(Key key, bool down) {
    keys_.Set(int(key), KeyStates::kKeyboard, down);
}

void Input::MouseMoved(glm::vec2 windowPosition) {
    mousePosition_ = FromWindow(windowPosition.x, windowPosition.y);
    touches_.Move(kMouseTouch, mousePosition_);
}

void Input::MouseButton(int button, bool down, glm::vec2 windowPosition) {
    if (!ValidMouseButton(button)) return;
    mousePosition_ = FromWindow(windowPosition.x, windowPosition.y);
    // A flag is set only when the state changes, so a repeated down event is not a new press. A
    // press and release within one frame leave both flags set.
    if (mouseHeld_[button] != down) (down ? mousePressed_ : mouseReleased_)[button] = true;
    mouseHeld_[button] = down;
    // Only the left button doubles as a touch.
    if (button != 0) return;
    if (down) {
        touches_.Down(kMouseTouch, mousePosition_);
    } else {
        touches_.Up(kMouseTouch, mousePosition_);
    }
}

// Takes positions as fractions of the screen. A Stationary phase matches none of the tests and
// changes nothing.
void Input::Finger(std::int64_t device, std::int64_t finger, TouchPhase phase,
                   glm::vec2 normalized) {
    const TouchSource source{TouchSource::Kind::Finger, device, finger};
    const glm::vec2 position = FromNormalized(normalized.x, normalized.y);
    if (phase == TouchPhase::Began) touches_.Down(source, position);
    if (phase == TouchPhase::Moved) touches_.Move(source, position);
    if (phase == TouchPhase::Ended) touches_.Up(source, position);
    if (phase == TouchPhase::Canceled) touches_.Cancel(source);
}

void Input::ControllerAdded(int pad) {
    // Called for its side effect: an id not seen before gets an entry.
    ControllerById(pad);
}

void Input::ControllerRemoved(int id) {
    auto it = std::find_if(controllers_.begin(), controllers_.end(),
                           [&](const Controller& pad) { return pad.id == id; });
    if (it == controllers_.end()) return;
    // Buttons are released before the entry goes, so that keys bound to them do not stay down.
    for (int b = 0; b < kGamepadButtonCount; ++b) SetControllerButton(*it, b, false);
    controllers_.erase(it);
}

void Input::ControllerButton(int pad, GamepadButton button, bool down) {
    SetControllerButton(ControllerById(pad), int(button), down);
}

void Input::ControllerAxis(int pad, GamepadAxis axis, float value) {
    if (int(axis) >= kGamepadAxisCount) return;
    ControllerById(pad).axes[int(axis)] = std::clamp(value, -1.0f, 1.0f);
}

// Finds or creates the entry. The reference points into controllers_, where adding or removing a
// controller can invalidate it, so it should not be kept.
Input::Controller& Input::ControllerById(int id) {
    for (Controller& pad : controllers_) {
        if (pad.id == id) return pad;
    }
    Controller& pad = controllers_.emplace_back();
    pad.id = id;
    return pad;
}

void Input::SetControllerButton(Controller& pad, int button, bool down) {
    if (button < 0 || button >= kGamepadButtonCount || pad.held[button] == down) return;
    // Must be stored before the loop below, because GetControllerButton reads it. If two
    // controllers hold a bound button and one lets go, the key stays down.
    pad.held[button] = down;
    (down ? pad.pressed : pad.released)[button] = true;
    for (const Binding& binding : bindings_) {
        if (int(binding.button) != button) continue;
        // Held while any controller holds the bound button.
        keys_.Set(int(binding.key), KeyStates::kController, GetControllerButton(binding.button));
    }
}

void Input::SetPaused(bool paused) {
    // A repeated call does nothing, so the handler runs only on a real change.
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
            // Goes through SetControllerButton so that bound keys are released too.
            for (int b = 0; b < kGamepadButtonCount; ++b) SetControllerButton(pad, b, false);
            std::fill(std::begin(pad.axes), std::end(pad.axes), 0.0f);
        }
    }
    // Told last, so on a pause the handler already finds everything released.
    if (pauseHandler_) pauseHandler_(paused);
}

glm::vec2 Input::FromWindow(float x, float y) const {
    const glm::vec2 scale = glm::vec2(pixels_) / glm::vec2(window_);
    // Scales window units to pixels and flips y. With a 400 x 300 window and 800 x 600 pixels,
    // (100, 50) becomes (200, 500).
    return {x * scale.x, static_cast<float>(pixels_.y) - y * scale.y};
}

glm::vec2 Input::FromNormalized(float x, float y) const {
    // Flips y as well: 0.25 from the top of 600 pixels gives 450.
    return {x * static_cast<float>(pixels_.x), (1.0f - y) * static_cast<float>(pixels_.y)};
}

// The index is only a place in the current list; to follow one finger over time, use FindTouch
// with its fingerId.
const Touch& Input::GetTouch(int index) const {
    if (index < 0 || index >= TouchCount()) {
        throw std::out_of_range("Input::GetTouch: index " + std::to_string(index) + " with " +
                                std::to_string(TouchCount()) + " touches");
    }
    return touches_.Touches()[static_cast<std::size_t>(index)];
}

// Gives null once the touch is gone. The pointer leads into the touch list, so look it up again
// rather than keep it.
const Touch* Input::FindTouch(int fingerId) const {
    for (const Touch& t : touches_.Touches()) {
        if (t.fingerId == fingerId) return &t;
    }
    return nullptr;
}

bool Input::GetMouseButton(int button) const {
    // The range check comes first, so an unknown button reads as not held instead of reaching past
    // the array.
    return ValidMouseButton(button) && mouseHeld_[button];
}
bool Input::GetMouseButtonDown(int button) const {
    return ValidMouseButton(button) && mousePressed_[button];
}
bool Input::GetMouseButtonUp(int button) const {
    return ValidMouseButton(button) && mouseReleased_[button];
}

bool Input::GetKey(std::string_view name) const {
    return GetKey(KeyByName(name));
}
bool Input::GetKeyDown(std::string_view name) const {
    return GetKeyDown(KeyByName(name));
}
bool Input::GetKeyUp(std::string_view name) const {
    return GetKeyUp(KeyByName(name));
}

float Input::DigitalAxis(InputAxis axis) const {
    const bool horizontal = axis == InputAxis::Horizontal;
    const Key negative[2] = {horizontal ? Key::Left : Key::Down, horizontal ? Key::A : Key::S};
    const Key positive[2] = {horizontal ? Key::Right : Key::Up, horizontal ? Key::D : Key::W};
    const auto dpadNegative = horizontal ? GamepadButton::DpadLeft : GamepadButton::DpadDown;
    const auto dpadPositive = horizontal ? GamepadButton::DpadRight : GamepadButton::DpadUp;
    const bool neg =
        GetKey(negative[0]) || GetKey(negative[1]) || GetControllerButton(dpadNegative);
    const bool pos =
        GetKey(positive[0]) || GetKey(positive[1]) || GetControllerButton(dpadPositive);
    // Opposite directions cancel out: Left together with D gives 1 - 1 = 0. The result is -1, 0 or
    // 1.
    return (pos ? 1.0f : 0.0f) - (neg ? 1.0f : 0.0f);
}

float Input::AnalogAxis(InputAxis axis) const {
    const int i = Index(axis);
    // The injected value competes with the sticks and skips the dead zone. Injected 0.3 against a
    // stick at -0.8 with dead zone 0.19 gives about -0.75, as the stick is stronger.
    float value = injected_[i];
    for (const Controller& pad : controllers_) {
        // The stick's y grows downward; the axis grows upward.
        const float stick = axis == InputAxis::Horizontal ? pad.axes[int(GamepadAxis::LeftX)]
                                                          : -pad.axes[int(GamepadAxis::LeftY)];
        value = Stronger(value, ApplyDeadZone(stick, axisSettings_[i].deadZone));
    }
    return value;
}

float Input::GetAxis(InputAxis axis) const {
    // The stronger of the two wins; they are not added. Keys smoothed to 0.4 and a stick at -0.7
    // give -0.7.
    return Stronger(smoothed_[Index(axis)], AnalogAxis(axis));
}

float Input::GetAxisRaw(InputAxis axis) const {
    return Stronger(DigitalAxis(axis), AnalogAxis(axis));
}

InputAxis Input::AxisByName(std::string_view name) {
    if (name == "Horizontal") return InputAxis::Horizontal;
    if (name == "Vertical") return InputAxis::Vertical;
    // An unknown name throws instead of reading as 0, so a misspelled axis shows up at once. Case
    // matters.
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

// flags selects which of a controller's button arrays is read: held, pressed or released.
bool Input::AnyController(ButtonFlags flags, GamepadButton button) const {
    const int b = int(button);
    if (b >= kGamepadButtonCount) return false;
    return std::any_of(controllers_.begin(), controllers_.end(),
                       [&](const Controller& pad) { return (pad.*flags)[b]; });
}

bool Input::GetControllerButton(GamepadButton button) const {
    return AnyController(&Controller::held, button);
}
bool Input::GetControllerButtonDown(GamepadButton button) const {
    return AnyController(&Controller::pressed, button);
}
bool Input::GetControllerButtonUp(GamepadButton button) const {
    return AnyController(&Controller::released, button);
}

// Unlike AnalogAxis, this applies no dead zone and does not flip the stick's y.
float Input::GetControllerAxis(GamepadAxis axis) const {
    const int a = int(axis);
    if (a >= kGamepadAxisCount) return 0.0f;
    float value = 0.0f;
    for (const Controller& pad : controllers_) value = Stronger(value, pad.axes[a]);
    return value;
}

void Input::BindControllerButton(GamepadButton button, Key key) {
    bindings_.push_back({button, key});
    // Bindings otherwise react only to changes, so a button already held when it is bound must
    // press the key here.
    if (GetControllerButton(button)) keys_.Set(int(key), KeyStates::kController, true);
}

void Input::InjectKey(Key key, bool down) {
    // Has its own source, and SetPaused asks only for keyboard keys to be released, so injected
    // keys need their own release.
    keys_.Set(int(key), KeyStates::kInjected, down);
}

// The position is passed on unconverted, so it must already be in pixels with y growing upward.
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
    // Stays in effect until the next call; neither BeginFrame nor SetPaused resets it.
    injected_[Index(axis)] = std::clamp(value, -1.0f, 1.0f);
}

// Losing focus is handled exactly like a pause, including the release of held input.
void Input::InjectFocus(bool focused) {
    SetPaused(!focused);
}

}  // namespace engine
