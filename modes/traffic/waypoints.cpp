/*
 * Answers the spawners' questions about a path and its container: whether there is enough to work
 * with, where something can appear unseen, and how many are alive. Nothing is stored; each call
 * reads the children and their RoadPoint flags as they are at that moment.
 */
#include "modes/traffic/waypoints.h"

#include <fmt/format.h>

#include "enemies/road_point.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/type_info.h"
#include "platform/engine/world.h"

namespace traffic {

// The caller keeps index below the child count, as the loop in WaypointBeforeView does.
bool WaypointSeen(const engine::SceneObject& path, size_t index) {
    const RoadPoint* point = path.Transform().Children()[index]->Object().GetComponent<RoadPoint>();
    return point && point->isBeLook;
}

int WaypointBeforeView(const engine::SceneObject& path, size_t start, bool arm) {
    const size_t n = path.Transform().ChildCount();
    bool armed = false;
    for (size_t k = start; k < n; ++k) {
        const bool seen = WaypointSeen(path, k);
        // With waypoints 0 to 4 seen, unseen, unseen, seen, unseen and start 0, the scan arms at 1
        // and stops at 3, giving 2. It stops at the first seen waypoint after arming, so the one
        // returned is unseen and not before start.
        if (!seen && arm) {
            armed = true;
        } else if (seen && armed) {
            return static_cast<int>(k) - 1;
        }
    }
    return -1;
}

int LiveChildren(const engine::SceneObject& container) {
    int n = 0;
    for (const engine::Transform* child : container.Transform().Children())
        n += child->Object().IsDestroyPending() ? 0 : 1;
    return n;
}

bool SpawnerReady(const engine::Component& spawner, const engine::SceneObject* path,
                  const engine::SceneObject* container, const std::vector<std::string>& templates,
                  std::string_view field) {
    if (!path || !container) return false;
    std::string fault;
    // A single waypoint cannot give an unseen one followed by a seen one, so no scan could
    // succeed.
    if (path->Transform().ChildCount() < 2) {
        fault = fmt::format("its path \"{}\" has {} waypoint(s); it needs two or more",
                            path->Name(), path->Transform().ChildCount());
    } else if (templates.empty()) {
        fault = fmt::format("{} names no template", field);
    } else {
        return true;
    }
    spawner.GetWorld().ReportContent(
        fmt::format("{} on \"{}\": {}; it spawns nothing", spawner.Type().Name(),
                    engine::ObjectPath(spawner.Object()), fault),
        true);
    return false;
}

}  // namespace traffic
