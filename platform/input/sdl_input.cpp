/*
 * Turns SDL events into calls on one Input. HandleEvent picks the report by event type, converting
 * keycodes, button numbers and stick values on the way, and drops the duplicate events SDL makes
 * when it mirrors touches as mouse input or the mouse as touches. Controllers also need opening
 * before SDL sends their events, so this code owns a list of open handles, keyed by instance id,
 * that grows and shrinks as pads are plugged in and removed.
 */
#include "platform/input/sdl_input.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "platform/input/input.hpp"

namespace engine {
namespace {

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
            // Side buttons and the like still reach Input::MouseButton, as -1, a number outside
            // its three buttons.
            return -1;
    }
}

// SDL reports stick axes as -32768..32767.
float StickValue(Sint16 raw) {
    // Dividing by 32767 makes full right exactly 1, but -32768 would come out just below -1, hence
    // the clamp. Triggers pass through here too and, starting at 0, give 0..1.
    return std::max(-1.0f, static_cast<float>(raw) / 32767.0f);
}

// One SDL keycode and its engine key. Two codes may share a key, as Return and the keypad's Enter
// do.
struct KeyPair {
    SDL_Keycode sdl;
    Key key;
};
// The keys whose SDL codes are not a plain run of letters or digits.
constexpr KeyPair kKeyPairs[] = {
    {SDLK_SPACE, Key::Space},
    {SDLK_RETURN, Key::Enter},
    {SDLK_KP_ENTER, Key::Enter},
    {SDLK_ESCAPE, Key::Escape},
    {SDLK_TAB, Key::Tab},
    {SDLK_BACKSPACE, Key::Backspace},
    {SDLK_DELETE, Key::Delete},
    {SDLK_INSERT, Key::Insert},
    {SDLK_HOME, Key::Home},
    {SDLK_END, Key::End},
    {SDLK_PAGEUP, Key::PageUp},
    {SDLK_PAGEDOWN, Key::PageDown},
    {SDLK_LEFT, Key::Left},
    {SDLK_RIGHT, Key::Right},
    {SDLK_UP, Key::Up},
    {SDLK_DOWN, Key::Down},
    {SDLK_LSHIFT, Key::LeftShift},
    {SDLK_RSHIFT, Key::RightShift},
    {SDLK_LCTRL, Key::LeftCtrl},
    {SDLK_RCTRL, Key::RightCtrl},
    {SDLK_LALT, Key::LeftAlt},
    {SDLK_RALT, Key::RightAlt},
    {SDLK_MINUS, Key::Minus},
    {SDLK_EQUALS, Key::Equals},
    {SDLK_LEFTBRACKET, Key::LeftBracket},
    {SDLK_RIGHTBRACKET, Key::RightBracket},
    {SDLK_SEMICOLON, Key::Semicolon},
    {SDLK_QUOTE, Key::Quote},
    {SDLK_COMMA, Key::Comma},
    {SDLK_PERIOD, Key::Period},
    {SDLK_SLASH, Key::Slash},
    {SDLK_BACKSLASH, Key::Backslash},
    {SDLK_BACKQUOTE, Key::Backquote},
};

// SDL's controller buttons and axes come in the same order as the engine's.
static_assert(SDL_CONTROLLER_BUTTON_DPAD_RIGHT == int(GamepadButton::DpadRight) &&
              SDL_CONTROLLER_BUTTON_A == int(GamepadButton::A));
// HandleEvent casts SDL's numbers straight to the engine's enums, so a changed order in either
// would mix up the controls. Only the first and last values are compared.
static_assert(SDL_CONTROLLER_AXIS_TRIGGERRIGHT == int(GamepadAxis::RightTrigger) &&
              SDL_CONTROLLER_AXIS_LEFTX == int(GamepadAxis::LeftX));

}  // namespace

// The Input is kept by reference and must outlive this object.
SdlInput::SdlInput(Input& input) : input_(input) {
    pads_.reserve(4);
}

// Closes the pads still open without reporting them to Input as removed. The handles belong to
// SDL, so this has to happen before SDL shuts down.
SdlInput::~SdlInput() {
    for (const OpenPad& pad : pads_)
        SDL_GameControllerClose(static_cast<SDL_GameController*>(pad.handle));
}

Key SdlInput::KeyFromSdl(int code) {
    // SDL's letter codes run in ASCII order, as the engine's do: SDLK_j is 9 past SDLK_a, so it
    // gives Key::A + 9, Key::J.
    if (code >= SDLK_a && code <= SDLK_z) return Key(int(Key::A) + (code - SDLK_a));
    if (code >= SDLK_0 && code <= SDLK_9) return Key(int(Key::Num0) + (code - SDLK_0));
    if (code >= SDLK_F1 && code <= SDLK_F12) return Key(int(Key::F1) + (code - SDLK_F1));
    for (const KeyPair& p : kKeyPairs)
        if (p.sdl == code) return p.key;
    return Key::Unknown;
}

void SdlInput::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Holding a key makes SDL send more key-down events with repeat set; only the first
            // one is a real press.
            if (event.key.repeat == 0)
                input_.KeyboardKey(KeyFromSdl(event.key.keysym.sym), event.type == SDL_KEYDOWN);
            break;
        case SDL_MOUSEMOTION:
            // Without this a finger would count twice, once through its own finger event and once
            // as a mouse.
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;  // SDL's copy of a finger
            input_.MouseMoved({float(event.motion.x), float(event.motion.y)});
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID) break;
            input_.MouseButton(MouseButtonIndex(event.button.button),
                               event.type == SDL_MOUSEBUTTONDOWN,
                               {float(event.button.x), float(event.button.y)});
            break;
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
            // With natural scrolling SDL reports the wheel's sign reversed, so a flipped y of -1
            // becomes 1 and up stays positive.
            const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            input_.MouseWheel(float(event.wheel.y) * flip);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const SDL_TouchFingerEvent& f = event.tfinger;
            // The reverse case: the mouse already arrives through the mouse events above.
            if (f.touchId == SDL_MOUSE_TOUCHID) break;  // SDL's copy of the mouse
            const TouchPhase phase = event.type == SDL_FINGERDOWN     ? TouchPhase::Began
                                     : event.type == SDL_FINGERMOTION ? TouchPhase::Moved
                                                                      : TouchPhase::Ended;
            input_.Finger(f.touchId, f.fingerId, phase, {f.x, f.y});
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            Opened(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            // For a removed device `which` is already the instance id, unlike for an added one.
            Closed(event.cdevice.which);
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (event.caxis.axis < kGamepadAxisCount)
                input_.ControllerAxis(event.caxis.which, GamepadAxis(event.caxis.axis),
                                      StickValue(event.caxis.value));
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            // SDL knows buttons numbered after the D-pad, such as paddles. The engine's codes stop
            // at 14, so those are dropped before the cast.
            if (event.cbutton.button < kGamepadButtonCount)
                input_.ControllerButton(event.cbutton.which, GamepadButton(event.cbutton.button),
                                        event.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_WINDOWEVENT:
            // Losing focus and going to the background can both happen for one switch away, so
            // Input may hear the same state twice in a row.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input_.InjectFocus(false);
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) input_.InjectFocus(true);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            input_.InjectFocus(false);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            input_.InjectFocus(true);
            break;
        default:
            break;
    }
}

void SdlInput::Opened(int deviceIndex) {
    // For an added device `which` is a device index; SDL's events then use its instance id.
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
    SDL_GameController* handle = SDL_GameControllerOpen(deviceIndex);
    if (!handle) return;
    const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(handle));
    // The same pad can be announced more than once. SDL counts each open of a device, so closing
    // the extra one leaves the stored handle usable, and the list keeps one entry per id.
    const bool known =
        std::any_of(pads_.begin(), pads_.end(), [&](const OpenPad& p) { return p.id == id; });
    if (known) {
        SDL_GameControllerClose(handle);  // already open
    } else {
        pads_.push_back({id, handle});
    }
    input_.ControllerAdded(id);
}

void SdlInput::Closed(int id) {
    // Input is told first, even for a pad that isn't in the list, so its buttons are released
    // either way.
    input_.ControllerRemoved(id);
    auto it =
        std::find_if(pads_.begin(), pads_.end(), [&](const OpenPad& p) { return p.id == id; });
    if (it == pads_.end()) return;
    SDL_GameControllerClose(static_cast<SDL_GameController*>(it->handle));
    pads_.erase(it);
}

}  // namespace engine
