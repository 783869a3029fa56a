#pragma once

namespace engine {
class Registry;
}

/// Registers the game core's component types (GameManager, GameObjectPool, GameObjectIns).
void RegisterCoreComponents(engine::Registry& registry);
