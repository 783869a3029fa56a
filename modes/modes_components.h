#pragma once

namespace engine {
class Registry;
}

/// Registers the game modes' and the city's component types (ForEverCtrl, CityGenerator).
void RegisterModesComponents(engine::Registry& registry);
