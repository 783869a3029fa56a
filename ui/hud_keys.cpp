/*
 * Maps keys and controller inputs to positions in the main panel's button list and presses those
 * buttons. Each call to Reader::Press first updates the trigger state, then collects the buttons
 * that may be pressed, and only then presses them. The trigger state lives in the Reader between
 * calls, so the same Reader has to be used every frame. Several bindings may share a key, and the
 * button's visibility and cover decide which one answers.
 */
#include "ui/hud_keys.h"

#include <array>
#include <iterator>

#include "platform/engine/scene_object.h"
#include "platform/input/input.hpp"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "ui/main_panel.h"

namespace HudKeys {
namespace {

using engine::GamepadAxis;
using engine::GamepadButton;
using engine::Key;

// Count marks the unused half of a PadControl; PadPressed tests the button first and the trigger
// second, so exactly one half should be set.
constexpr PadControl Pad(GamepadButton button) {
    return {button, GamepadAxis::Count};
}
constexpr PadControl Trigger(GamepadAxis axis) {
    return {GamepadButton::Count, axis};
}
constexpr PadControl kNoPad{};

// clang-format off
constexpr Binding kBindings[] = {
    {17, Key::Num1, Pad(GamepadButton::LeftShoulder),  "brute: skill 1 (ground smash)"},
    {18, Key::Num2, Pad(GamepadButton::RightShoulder), "brute: skill 2 (dash)"},
    {19, Key::Num3, Trigger(GamepadAxis::LeftTrigger), "brute: skill 3 (head laser)"},
    {20, Key::Num4, Trigger(GamepadAxis::RightTrigger), "brute: skill 4 (dark hole)"},
    {4,  Key::Num1, Pad(GamepadButton::LeftShoulder),  "flying hero: gift skill 1 (energy ball)"},
    {5,  Key::Num2, Pad(GamepadButton::RightShoulder), "flying hero: gift skill 2 (super power)"},
    {6,  Key::Num3, Trigger(GamepadAxis::LeftTrigger), "flying hero: gift skill 3 (heal)"},
    {7,  Key::Num4, Trigger(GamepadAxis::RightTrigger), "flying hero: gift skill 4 (dark hole)"},
    {8,  Key::Num5, Pad(GamepadButton::A),             "flying hero: gift skill 5 (super laser)"},
    {9,  Key::Num6, Pad(GamepadButton::B),             "flying hero: gift skill 6 (head laser)"},
    {10, Key::Num7, Pad(GamepadButton::X),             "flying hero: gift skill 7 (ground smash)"},
    {11, Key::Num8, Pad(GamepadButton::Y),             "flying hero: gift skill 8 (dash)"},
    {12, Key::Num9, Pad(GamepadButton::RightStick),    "flying hero: gift skill 9 (heal for a video)"},
    {0,  Key::Q,    kNoPad,                            "flying hero: switch the normal weapon"},
    {1,  Key::E,    kNoPad,                            "flying hero: switch the special weapon"},
    {14, Key::F,    Pad(GamepadButton::LeftStick),     "board the mech suit (when at hand)"},
    {15, Key::F,    Pad(GamepadButton::LeftStick),     "leave the mech suit"},
    {2,  Key::C,    Pad(GamepadButton::Back),          "clear the crime level (a video)"},
    {22, Key::Enter, kNoPad,                           "close the mission board"},
    {21, Key::Escape, Pad(GamepadButton::Start),       "settings"},
};
// clang-format on

constexpr float kTriggerPressed = 0.5f;

int TriggerSlot(GamepadAxis axis) {
    return axis == GamepadAxis::LeftTrigger ? 0 : 1;
}

// A finger on the button's centre would land on it: nothing (another panel, an ad) covers it.
bool UncoveredAtItsCentre(engine::ui::Button& button) {
    const auto* rect = button.GetComponent<engine::ui::RectTransform>();
    // Without a rectangle there is no centre to test, so the button counts as uncovered.
    if (!rect) return true;
    const glm::vec4 bounds = rect->ScreenBounds();
    // The bounds hold a corner and then the size: (100, 40, 80, 60) gives the centre (140, 70).
    const glm::vec2 centre(bounds.x + 0.5f * bounds.z, bounds.y + 0.5f * bounds.w);
    const engine::SceneObject* hit =
        engine::ui::UiEventSystem::Of(button.GetWorld()).RaycastObject(centre);
    // The ray may hit a label or icon inside the button, so the walk goes up the parents until it
    // meets the button or runs out.
    for (; hit; hit = hit->Parent()) {
        if (hit == &button.Object()) return true;
    }
    return false;
}

}  // namespace

std::span<const Binding> Bindings() {
    return kBindings;
}

bool Reader::PadPressed(const engine::Input& input, const PadControl& pad) const {
    if (pad.button != GamepadButton::Count) return input.GetControllerButtonDown(pad.button);
    if (pad.trigger == GamepadAxis::Count) return false;
    return triggerPressed_[static_cast<size_t>(TriggerSlot(pad.trigger))];
}

void Reader::Press(const engine::Input& input, bool paused,
                   const BaseMonoManager::Panel::MainPanel& panel) {
    for (GamepadAxis axis : {GamepadAxis::LeftTrigger, GamepadAxis::RightTrigger}) {
        const auto slot = static_cast<size_t>(TriggerSlot(axis));
        const bool held = input.GetControllerAxis(axis) > kTriggerPressed;
        // Pressed is true only in the frame that crosses the threshold: readings of 0.2, 0.7, 0.8
        // give false, true, false. The old held value must be read before the next line overwrites
        // it.
        triggerPressed_[slot] = held && !triggerHeld_[slot];
        triggerHeld_[slot] = held;
    }
    // Leaving only after the trigger update keeps the held state current, so a trigger pulled
    // during a pause and still held does not count as new on resume.
    if (paused) return;
    // Which buttons a press reaches is decided before any runs: boarding the mech suit shows
    // the leave button under the same key, which must wait for the next press.
    std::array<engine::ui::Button*, std::size(kBindings)> reached{};
    // Each binding adds at most one entry, so the array, sized by the binding table, cannot
    // overflow.
    size_t count = 0;
    for (const Binding& binding : kBindings) {
        if (!input.GetKeyDown(binding.key) && !PadPressed(input, binding.pad)) continue;
        // As a touch: a hidden, covered, locked or cooling button stays still.
        engine::ui::Button* button = panel.ButtonAt(binding.position);
        if (button && button->IsActiveAndEnabled() && UncoveredAtItsCentre(*button))
            reached[count++] = button;
    }
    for (size_t i = 0; i < count; ++i) reached[i]->Press();
}

}  // namespace HudKeys
