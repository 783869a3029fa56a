#pragma once

namespace engine {
class Registry;
}

/// Registers the enemies' component types (spawners, entry point, road points, ArticalTag,
/// the ground enemies).
void RegisterEnemiesComponents(engine::Registry& registry);
