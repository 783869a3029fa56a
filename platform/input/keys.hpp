#pragma once

// The game's own key and game-controller codes, with the lower-case names that scripts, key
// bindings and GetKey("...") use: "a".."z", "0".."9", "space", "enter", "escape", "left",
// "f3", ... Lookups by name ignore case, so "Space" and "J" work too.

#include <cstdint>
#include <span>
#include <string_view>

namespace engine {

/// A keyboard key, independent of the window system's codes.
// clang-format off
enum class Key : std::uint8_t {
    Unknown,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    Space, Enter, Escape, Tab, Backspace, Delete, Insert, Home, End, PageUp, PageDown,
    Left, Right, Up, Down,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
    Minus, Equals, LeftBracket, RightBracket, Semicolon, Quote, Comma, Period, Slash,
    Backslash, Backquote,
    Count  ///< Number of codes (not a key).
};
// clang-format on

/// A game-controller button, laid out like the common dual-stick pads.
// clang-format off
enum class GamepadButton : std::uint8_t {
    A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
    DpadUp, DpadDown, DpadLeft, DpadRight,
    Count  ///< Number of buttons (not a button).
};
// clang-format on

/// A game-controller analog axis; sticks give -1..1 (y grows downward), triggers 0..1.
// clang-format off
enum class GamepadAxis : std::uint8_t {
    LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger,
    Count  ///< Number of axes (not an axis).
};
// clang-format on

inline constexpr int kKeyCount = int(Key::Count);                      ///< Keys with codes.
inline constexpr int kGamepadButtonCount = int(GamepadButton::Count);  ///< Pad buttons.
inline constexpr int kGamepadAxisCount = int(GamepadAxis::Count);      ///< Pad axes.

/// The key's name ("w", "space", "f3"); "unknown" for Key::Unknown or an invalid code.
std::string_view KeyName(Key key);
/// The key with this name or alias ("return", "esc"), any case; Key::Unknown when none.
Key KeyByName(std::string_view name);
/// Every key name in code order (without "unknown"), e.g. for --help.
std::span<const std::string_view> KeyNames();

/// The button's name ("a", "start", "dpleft"); "unknown" for an invalid code.
std::string_view GamepadButtonName(GamepadButton button);
/// The button with this name, any case; GamepadButton::Count when none.
GamepadButton GamepadButtonByName(std::string_view name);
/// Every button name in code order.
std::span<const std::string_view> GamepadButtonNames();

}  // namespace engine
