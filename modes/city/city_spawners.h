#pragma once

#include <string>
#include <vector>

namespace engine {
class SceneObject;
}

namespace city {

/// Puts the enemy spawners on the city's holders, with their tables taken from templates so
/// that designers tune them as data: "BornEnemySystem" gets the crime-level spawner and siege
/// controller of "PreFabs/BornEnemySystem", its enemies entering at the road points of
/// "TrafficSystem_4"; every road group under "BornEnemyGroups" gets the free-roam rows of
/// "PreFabs/BornEnemyGroup" and spawns at and patrols its own "IsBorn" points. A template that
/// cannot be used is one line in `problems` and leaves those holders without spawners.
void FitCitySpawners(engine::SceneObject& root, std::vector<std::string>& problems);

}  // namespace city
