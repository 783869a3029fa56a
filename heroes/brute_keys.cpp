/*
 * Turns this frame's key and pad presses into fight commands and tells whether the game stands
 * still; Read does not ask Paused itself, so a caller has to check both.
 */
#include "heroes/brute_keys.h"

#include "core/game_manager.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/input/input.hpp"

namespace BruteKeys {

Presses Read(engine::World& world) {
    Presses presses;
    const engine::Input* input = world.GetService<engine::Input>();
    if (!input) return presses;
    presses.attack = input->GetKeyDown(engine::Key::J) ||
                     input->GetControllerButtonDown(engine::GamepadButton::X);
    presses.grab = input->GetKeyDown(engine::Key::K) ||
                   input->GetControllerButtonDown(engine::GamepadButton::Y);
    return presses;
}

bool Paused() {
    // A time scale of 0 answers at once, without asking the GameManager.
    return engine::Time::TimeScale() <= 0.0f ||
           BaseMonoManager::GameManager::Instance()->GamePause();
}

}  // namespace BruteKeys
