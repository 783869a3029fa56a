#pragma once
// The HUD's desktop and game-controller controls: a key or pad press presses the HUD button it
// stands for, as a touch on it would, so a locked, cooling, hidden or covered button (another
// panel or an ad on top) ignores it.
//   brute skills (positions 17..20): 1 2 3 4, pad LB RB LT RT
//   gift skills 1..9 (positions 4..12): 1..9, pad LB RB LT RT A B X Y R3
//   weapon switches (0, 1): Q, E; board and leave the mech suit (14, 15): F, pad L3
//   clear crime (2): C, pad Back; mission board OK (22): Enter; settings (21): Escape, pad Start
// Only the group on screen answers, so the digits and shoulders serve whichever hero plays.

#include <array>
#include <span>

#include "platform/input/keys.hpp"

namespace engine {
class Input;
}  // namespace engine

namespace BaseMonoManager::Panel {
class MainPanel;
}

namespace HudKeys {

/// A pad control: a button, a trigger that counts as pressed past half way, or none.
struct PadControl {
    engine::GamepadButton button = engine::GamepadButton::Count;  ///< Count: a trigger or none
    engine::GamepadAxis trigger = engine::GamepadAxis::Count;     ///< Count: a button or none
};

/// One HUD button's key and pad control.
struct Binding {
    int position;         ///< the button's position in MainPanel.btnCtrls
    engine::Key key;      ///< its key
    PadControl pad;       ///< its pad control
    const char* meaning;  ///< what it does, for the controls list
};

/// Every binding, brute skills first.
std::span<const Binding> Bindings();

/// Turns this frame's key and pad presses into presses of the panel's buttons.
class Reader {
  public:
    /// Presses the panel's button of each binding pressed this frame, unless `paused` (the
    /// presses are taken all the same, so none fires late on resume).
    void Press(const engine::Input& input, bool paused,
               const BaseMonoManager::Panel::MainPanel& panel);

  private:
    bool PadPressed(const engine::Input& input, const PadControl& pad) const;

    std::array<bool, 2> triggerHeld_{};     // left, right: past half way last frame
    std::array<bool, 2> triggerPressed_{};  // crossed half way this frame
};

}  // namespace HudKeys
