/*
 * Registers the UI components with the engine's registry and hands joysticks a callback that
 * reports the game's pause.
 */
#include "ui/ui_components.h"

#include "core/game_manager.h"
#include "platform/engine/registry.h"
#include "platform/ui/joystick.h"
#include "ui/base_panel.h"
#include "ui/main_panel.h"
#include "ui/ui_manager.h"
#include "ui/ui_test_demo.h"

void RegisterUiShellComponents(engine::Registry& registry) {
    registry.Register<UIManager>();
    registry.Register<PlainPanel>();
    // In-game HUD.
    registry.Register<BaseMonoManager::Panel::MainPanel>();
    registry.Register<UiTestDemo>();
    // Looks the manager up on every call instead of capturing a pointer; without a manager the
    // answer is false, so not paused.
    engine::ui::Joystick::SetPauseQuery([] {
        const auto* gm = BaseMonoManager::GameManager::Existing();
        return gm && gm->GamePause();
    });
}
