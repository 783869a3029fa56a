#include "modes/city/city_spawners.h"

#include <fmt/format.h>

#include "enemies/born_enemy_group.h"
#include "enemies/born_enemy_system.h"
#include "enemies/traffic_system_4.h"
#include "modes/for_ever_ctrl.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/type_info.h"
#include "platform/engine/world.h"

namespace city {

namespace {

constexpr const char* kSystemTemplate = "PreFabs/BornEnemySystem";
constexpr const char* kGroupTemplate = "PreFabs/BornEnemyGroup";

// The component T on the root of a template, or null with one line in `problems`.
template <class T>
const T* FromTemplate(engine::World& world, const char* name, std::vector<std::string>& problems) {
    std::string error = "it has no " + engine::TypeOf<T>().Name();
    const engine::SceneObject* original = world.LoadTemplate(name, &error);
    const T* found = original ? original->GetComponent<T>() : nullptr;
    if (!found) problems.push_back(fmt::format("city: \"{}\" cannot be used: {}", name, error));
    return found;
}

// Adds T to `holder` with the authored fields of `source`. The holder is inactive meanwhile,
// so the new component wakes with its fields in place.
template <class T>
T* AddCopy(engine::SceneObject& holder, const T& source) {
    T* added = holder.AddComponent<T>();
    engine::CopyFields(engine::TypeOf<T>(), added->ReflectedSelf(), source.ReflectedSelf());
    return added;
}

void FitSystem(engine::SceneObject& root, std::vector<std::string>& problems) {
    engine::SceneObject* holder = root.FindChild("BornEnemySystem");
    engine::SceneObject* chooser = root.FindChild("TrafficSystem_4");
    if (!holder || !chooser) return;  // the marker check reports a missing holder
    const auto* table =
        FromTemplate<BornEnemySystem>(holder->GetWorld(), kSystemTemplate, problems);
    if (!table) return;
    const bool active = holder->ActiveSelf();
    holder->SetActive(false);
    BornEnemySystem* system = AddCopy(*holder, *table);
    system->bornEnemyTrans = chooser->GetComponent<TrafficSystem_4>();
    holder->AddComponent<ForEverCtrl>();
    holder->SetActive(active);
}

// Moves a road group to the middle of its waypoints, where its hero-distance tests are taken,
// keeping every child where it is.
void CentreOnPoints(engine::SceneObject& holder, const engine::SceneObject& points) {
    const auto& list = points.Transform().Children();
    if (list.empty()) return;
    glm::vec3 centre{0.0f};
    for (const engine::Transform* point : list) centre += point->Position();
    centre /= static_cast<float>(list.size());
    // The city's holders sit unturned and unscaled under an unturned root.
    const glm::vec3 shift = centre - holder.Transform().Position();
    holder.Transform().SetLocalPosition(holder.Transform().LocalPosition() + shift);
    for (engine::Transform* child : holder.Transform().Children()) {
        child->SetLocalPosition(child->LocalPosition() - shift);
    }
}

void FitGroups(engine::SceneObject& root, std::vector<std::string>& problems) {
    engine::SceneObject* groups = root.FindChild("BornEnemyGroups");
    if (!groups || groups->Transform().Children().empty()) return;
    const auto* rows = FromTemplate<BornEnemyGroup>(groups->GetWorld(), kGroupTemplate, problems);
    if (!rows) return;
    for (engine::Transform* child : groups->Transform().Children()) {
        engine::SceneObject& holder = child->Object();
        const engine::SceneObject* points = holder.FindChild("IsBorn");
        if (!points) continue;  // the marker check reports it
        CentreOnPoints(holder, *points);
        const bool active = holder.ActiveSelf();
        holder.SetActive(false);
        BornEnemyGroup* group = AddCopy(holder, *rows);
        group->roadTaskList.clear();
        for (engine::Transform* point : points->Transform().Children()) {
            if (auto* road = point->Object().GetComponent<RoadPoint>()) {
                group->roadTaskList.emplace_back(road);
            }
        }
        holder.SetActive(active);
    }
}

}  // namespace

void FitCitySpawners(engine::SceneObject& root, std::vector<std::string>& problems) {
    FitSystem(root, problems);
    FitGroups(root, problems);
}

}  // namespace city
