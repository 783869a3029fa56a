#pragma once
// What the traffic spawners and cars share about a path: its waypoints are the children of the
// path object, in order, each marked by a RoadPoint that knows whether a camera sees it.

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Component;
class SceneObject;
}  // namespace engine

namespace traffic {

/// True while a camera sees waypoint `index` of `path` (a waypoint without a RoadPoint never is).
bool WaypointSeen(const engine::SceneObject& path, size_t index);

/// Index of the waypoint before the view: scanning from `start` to the end, the one just before
/// the first seen waypoint that follows an unseen one (the scan arms at an unseen waypoint only
/// while `arm` holds). -1 when there is none.
int WaypointBeforeView(const engine::SceneObject& path, size_t start, bool arm);

/// Live objects under `container` (those already being destroyed do not count).
int LiveChildren(const engine::SceneObject& container);

/// True when a spawner can make something: its path and container are there (a missing child is
/// reported as it loads), the path has two waypoints or more and `templates` (the field named
/// `field`) names one at least; otherwise false, the fault reported once naming the spawner.
bool SpawnerReady(const engine::Component& spawner, const engine::SceneObject* path,
                  const engine::SceneObject* container, const std::vector<std::string>& templates,
                  std::string_view field);

}  // namespace traffic
