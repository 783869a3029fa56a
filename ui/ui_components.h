#pragma once

namespace engine {
class Registry;
}

/// Registers the panel registry and panels, and lets joysticks see the game's pause.
void RegisterUiShellComponents(engine::Registry& registry);
