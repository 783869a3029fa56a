/*
 * Checks the key and gamepad button name tables in both directions, and the mapping from SDL key
 * codes to engine keys. The first test walks whole ranges of codes; the other two use tables of
 * chosen cases, including the nearest inputs that must be turned down.
 */
#include "platform/input/keys.hpp"

#include <set>
#include <string>

#include <gtest/gtest.h>

#include <SDL2/SDL_keyboard.h>

#include "platform/input/sdl_input.h"

namespace engine {
namespace {

TEST(KeyNames, EveryCodeHasOneNameThatLeadsBack) {
    std::set<std::string_view> seen;
    // Code 0 is left out, which is why KeyNames is expected to be one shorter than kKeyCount. Two
    // codes sharing a name would fail the insert, and one of them could not be found by name.
    for (int i = 1; i < kKeyCount; ++i) {
        const std::string_view name = KeyName(Key(i));
        EXPECT_TRUE(seen.insert(name).second) << "two keys named " << name;
        EXPECT_EQ(KeyByName(name), Key(i)) << name;
    }
    EXPECT_EQ(KeyNames().size(), size_t(kKeyCount - 1));
    for (int i = 0; i < kGamepadButtonCount; ++i)
        EXPECT_EQ(GamepadButtonByName(GamepadButtonName(GamepadButton(i))), GamepadButton(i));
}

TEST(KeyNames, LookupsIgnoreCaseAndKnowAliases) {
    // Names must match as a whole: "spacebar" is not taken for Space, and "f13" lies just past the
    // last function key.
    const struct {
        const char* name;
        Key key;
    } cases[] = {{"w", Key::W},           {"W", Key::W},
                 {"Space", Key::Space},   {"left", Key::Left},
                 {"escape", Key::Escape}, {"Esc", Key::Escape},
                 {"f3", Key::F3},         {"F12", Key::F12},
                 {"Return", Key::Enter},  {"7", Key::Num7},
                 {"", Key::Unknown},      {"no such key", Key::Unknown},
                 {"f13", Key::Unknown},   {"spacebar", Key::Unknown}};
    for (const auto& c : cases) EXPECT_EQ(KeyByName(c.name), c.key) << '"' << c.name << '"';
    EXPECT_EQ(KeyName(Key::Unknown), "unknown");
    EXPECT_EQ(KeyName(Key(200)), "unknown");
    EXPECT_EQ(GamepadButtonByName("DpLeft"), GamepadButton::DpadLeft);
    EXPECT_EQ(GamepadButtonByName("z"), GamepadButton::Count);
}

TEST(KeyNames, SdlKeycodesMapOntoTheEngineKeys) {
    // Both ends of the letter, digit and function key runs are tried. Keypad Enter joins Enter,
    // but keypad 1 does not become Num1.
    const struct {
        SDL_Keycode sdl;
        Key key;
    } cases[] = {{SDLK_a, Key::A},
                 {SDLK_z, Key::Z},
                 {SDLK_0, Key::Num0},
                 {SDLK_9, Key::Num9},
                 {SDLK_F1, Key::F1},
                 {SDLK_F12, Key::F12},
                 {SDLK_SPACE, Key::Space},
                 {SDLK_RETURN, Key::Enter},
                 {SDLK_KP_ENTER, Key::Enter},
                 {SDLK_ESCAPE, Key::Escape},
                 {SDLK_LEFT, Key::Left},
                 {SDLK_RSHIFT, Key::RightShift},
                 {SDLK_UNKNOWN, Key::Unknown},
                 {SDLK_F13, Key::Unknown},
                 {SDLK_KP_1, Key::Unknown}};
    for (const auto& c : cases)
        EXPECT_EQ(SdlInput::KeyFromSdl(c.sdl), c.key) << SDL_GetKeyName(c.sdl);
}

}  // namespace
}  // namespace engine
