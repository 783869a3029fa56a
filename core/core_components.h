#pragma once

namespace engine {
class Registry;
}

/// Registers the game core's component types (GameManager, GameObjectPool, GameObjectIns
/// and the camera rig's).
void RegisterCoreComponents(engine::Registry& registry);
