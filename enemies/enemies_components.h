#pragma once

namespace engine {
class Registry;
}

/// Registers the enemies' component types (spawners, entry point, road points, ArticalTag).
void RegisterEnemiesComponents(engine::Registry& registry);
