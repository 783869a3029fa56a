/*
 * Reports objects that lack the markers or road points which spawners and traffic look for.
 * CheckCityMarkers starts from three named places under the root and hands two of them to
 * recursive helpers, and all faults go into the caller's list. The walk goes on after a fault, so
 * one call finds them all. A named place that is absent is passed over without a message.
 */
#include "modes/city/city_checks.h"

#include <fmt/format.h>

#include "enemies/road_point.h"
#include "platform/engine/scene_object.h"

namespace city {
namespace {

// The object passed in is tested too, not just its descendants.
void RequireRoadPoints(const engine::SceneObject& o, std::vector<std::string>& problems) {
    if (!o.GetComponent<RoadPoint>())
        problems.push_back(fmt::format("city: \"{}\" has no RoadPoint; spawners will skip it",
                                       engine::ObjectPath(o)));
    for (const engine::Transform* c : o.Transform().Children())
        RequireRoadPoints(c->Object(), problems);
}

// Goes down until it meets a "_01" and then tests what hangs below that object, not the object
// itself.
void CheckPaths(const engine::SceneObject& o, std::vector<std::string>& problems) {
    for (const engine::Transform* c : o.Transform().Children()) {
        const engine::SceneObject& child = c->Object();
        if (child.Name() == "_01") {
            for (const engine::Transform* w : child.Transform().Children())
                RequireRoadPoints(w->Object(), problems);
        } else {
            CheckPaths(child, problems);
        }
    }
}

}  // namespace

void CheckCityMarkers(const engine::SceneObject& root, std::vector<std::string>& problems) {
    if (const engine::Transform* groups = root.Transform().Find("BornEnemyGroups"))
        for (const engine::Transform* g : groups->Children())
            for (const char* needed : {"IsBorn", "Npc"})
                if (!g->Find(needed))
                    problems.push_back(fmt::format(
                        "city: road group \"{}\" has no child \"{}\"; its enemies cannot {}",
                        engine::ObjectPath(g->Object()), needed,
                        needed[0] == 'I' ? "patrol" : "be placed"));
    if (const engine::Transform* born = root.Transform().Find("TrafficSystem_4/BornTraffic"))
        RequireRoadPoints(born->Object(), problems);
    if (const engine::Transform* center = root.Transform().Find("AiBornCenter"))
        CheckPaths(center->Object(), problems);
}

}  // namespace city
