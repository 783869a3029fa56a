#pragma once

namespace engine {
class Registry;
}

/// Registers the game modes' component types (ForEverCtrl).
void RegisterModesComponents(engine::Registry& registry);
