#pragma once

#include <string>
#include <vector>

namespace engine {
class SceneObject;
}

namespace city {

/// Checks what spawners and traffic will look up under a city's root, generated or authored:
/// every road group under "BornEnemyGroups" has "IsBorn" and "Npc", and every object under
/// "TrafficSystem_4/BornTraffic" and under each traffic path "_01" carries a RoadPoint. Appends
/// one line per fault, naming the object.
void CheckCityMarkers(const engine::SceneObject& root, std::vector<std::string>& problems);

}  // namespace city
