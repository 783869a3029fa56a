/*
 * Translates between the engine's key and controller button codes and their lower-case names. Both
 * tables are indexed by code, so code to name is a bounds-checked array read, while name to code
 * is a linear search that ignores case. Keys get a second search through a list of aliases. The
 * tables are constant, so the returned views stay valid for the whole run.
 */
#include "platform/input/keys.hpp"

#include <array>

namespace engine {
namespace {

// Indexed by code; Key::Unknown's slot holds "unknown".
constexpr std::array<std::string_view, kKeyCount> kKeyNames = {
    "unknown", "a",      "b",        "c",      "d",     "e",         "f",      "g",      "h",
    "i",       "j",      "k",        "l",      "m",     "n",         "o",      "p",      "q",
    "r",       "s",      "t",        "u",      "v",     "w",         "x",      "y",      "z",
    "0",       "1",      "2",        "3",      "4",     "5",         "6",      "7",      "8",
    "9",       "space",  "enter",    "escape", "tab",   "backspace", "delete", "insert", "home",
    "end",     "pageup", "pagedown", "left",   "right", "up",        "down",   "f1",     "f2",
    "f3",      "f4",     "f5",       "f6",     "f7",    "f8",        "f9",     "f10",    "f11",
    "f12",     "lshift", "rshift",   "lctrl",  "rctrl", "lalt",      "ralt",   "-",      "=",
    "[",       "]",      ";",        "'",      ",",     ".",         "/",      "\\",     "`"};

constexpr std::array<std::string_view, kGamepadButtonCount> kButtonNames = {"a",
                                                                            "b",
                                                                            "x",
                                                                            "y",
                                                                            "back",
                                                                            "guide",
                                                                            "start",
                                                                            "leftstick",
                                                                            "rightstick",
                                                                            "leftshoulder",
                                                                            "rightshoulder",
                                                                            "dpup",
                                                                            "dpdown",
                                                                            "dpleft",
                                                                            "dpright"};

// One extra spelling for a key. Several aliases may lead to the same key, and KeyName never
// returns one of them.
struct Alias {
    std::string_view name;
    Key key;
};
// A table with too few names would end in an empty entry and fail this check. Two names swapped in
// the middle would still pass, so keep the order of the enums when editing.
static_assert(kKeyNames.back() == "`" && kButtonNames.back() == "dpright",
              "one name per code, in code order");

// Other names players and SDL know the same keys by.
constexpr Alias kAliases[] = {
    {"return", Key::Enter},           {"esc", Key::Escape},         {"left shift", Key::LeftShift},
    {"right shift", Key::RightShift}, {"left ctrl", Key::LeftCtrl}, {"right ctrl", Key::RightCtrl},
    {"left alt", Key::LeftAlt},       {"right alt", Key::RightAlt}, {"del", Key::Delete}};

// Only the first argument is lowered, so the second has to be lower case already, as the tables
// are: "Space" matches "space", but not the other way round. Only A to Z are folded; other bytes
// must match exactly.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char c = a[i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != b[i]) return false;
    }
    return true;
}

// Where `name` stands in `names`, any case; -1 when nowhere.
int IndexOf(std::span<const std::string_view> names, std::string_view name) {
    for (size_t i = 0; i < names.size(); ++i)
        if (SameIgnoringCase(name, names[i])) return int(i);
    return -1;
}

// Any index past the table gives "unknown", for buttons too: GamepadButton::Count is 15, one past
// the last name.
std::string_view NameAt(std::span<const std::string_view> names, size_t i) {
    return i < names.size() ? names[i] : kKeyNames[0];
}

}  // namespace

std::string_view KeyName(Key key) {
    return NameAt(kKeyNames, size_t(key));
}

Key KeyByName(std::string_view name) {
    // KeyNames leaves out "unknown", so positions are one below the codes: "a" is found at 0 and
    // becomes Key(1), which is Key::A.
    if (const int i = IndexOf(KeyNames(), name); i >= 0) return Key(i + 1);
    // Aliases are tried only after the main names, so an alias can't take over a key's own name.
    for (const Alias& a : kAliases)
        if (SameIgnoringCase(name, a.name)) return a.key;
    return Key::Unknown;
}

std::span<const std::string_view> KeyNames() {
    return std::span(kKeyNames).subspan(1);
}

std::string_view GamepadButtonName(GamepadButton button) {
    return NameAt(kButtonNames, size_t(button));
}

GamepadButton GamepadButtonByName(std::string_view name) {
    const int i = IndexOf(kButtonNames, name);
    // Zero is a real button here, A, so Count stands for "not found" instead.
    return i >= 0 ? GamepadButton(i) : GamepadButton::Count;
}

std::span<const std::string_view> GamepadButtonNames() {
    return kButtonNames;
}

}  // namespace engine
