#include "modes/traffic/waypoints.h"

#include <fmt/format.h>

#include "enemies/road_point.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/type_info.h"
#include "platform/engine/world.h"

namespace traffic {

bool WaypointSeen(const engine::SceneObject& path, size_t index) {
    const RoadPoint* point = path.Transform().Children()[index]->Object().GetComponent<RoadPoint>();
    return point && point->isBeLook;
}

int WaypointBeforeView(const engine::SceneObject& path, size_t start, bool arm) {
    const size_t n = path.Transform().ChildCount();
    bool armed = false;
    for (size_t k = start; k < n; ++k) {
        const bool seen = WaypointSeen(path, k);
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

bool PathUsable(const engine::Component& spawner, const engine::SceneObject& path) {
    if (path.Transform().ChildCount() >= 2) return true;
    spawner.GetWorld().ReportContent(
        fmt::format("{} on \"{}\": its path \"{}\" has {} waypoint(s); it needs two or more and "
                    "spawns nothing",
                    spawner.Type().Name(), engine::ObjectPath(spawner.Object()), path.Name(),
                    path.Transform().ChildCount()),
        true);
    return false;
}

}  // namespace traffic
