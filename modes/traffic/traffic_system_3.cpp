/*
 * Feeds pedestrians onto a path just outside the view. Run makes one SpawnPass every 3 to 5
 * seconds and flips isS after it, whether or not anyone was made, so the two starting points take
 * turns. enemyList, not the container, holds the count: SpawnPass adds to it, RemoveEnemy and
 * PruneGone take from it.
 */
#include "modes/traffic/traffic_system_3.h"

#include <fmt/format.h>

#include "enemies/enemy_setup.h"
#include "modes/traffic/waypoints.h"
#include "platform/engine/random.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/type_builder.h"
#include "platform/engine/world.h"

void TrafficSystem_3::Describe(engine::TypeBuilder<TrafficSystem_3>& t) {
    t.Field("m_Radius", &TrafficSystem_3::m_Radius)
        .Field("bornTraffic", &TrafficSystem_3::bornTraffic)
        .Field("npc", &TrafficSystem_3::npc)
        .Field("count", &TrafficSystem_3::count)
        .Range(0, 1000)
        .Field("isS", &TrafficSystem_3::isS);
    t.Child("_01", &TrafficSystem_3::path_, "_01")
        .Child("Npc", &TrafficSystem_3::container_, "Npc");
    t.Method("RemoveEnemy", &TrafficSystem_3::RemoveEnemy);
}

void TrafficSystem_3::Start() {
    StartRoutine(Run());
}

bool TrafficSystem_3::CanSpawn() const {
    return traffic::SpawnerReady(*this, path_, container_, npc, "npc");
}

engine::SceneObject* TrafficSystem_3::SpawnPass() {
    if (!CanSpawn()) return nullptr;
    PruneGone(enemyList);  // a pedestrian destroyed without a word frees its place too
    // With 7 waypoints the middle is 3, so that scan covers 3 to 6 and never returns a waypoint
    // below 3.
    const size_t start = isS ? 0 : path_->Transform().ChildCount() / 2;
    const int k =
        traffic::WaypointBeforeView(*path_, start, static_cast<int>(enemyList.size()) < count);
    if (k < 0) return nullptr;
    const size_t r =
        static_cast<size_t>(engine::Random::Range(0, static_cast<int>(npc.size()) - 1));
    const glm::vec3 at = path_->Transform().Children()[static_cast<size_t>(k)]->Position();
    engine::SceneObject* pedestrian = SpawnEnemy(*this, npc[r], at, fmt::format("npc[{}]", r));
    if (!pedestrian) return nullptr;
    // Components and fields are reached by name, so these texts must match theirs. The pedestrian
    // gets the path to walk and this spawner, whose RemoveEnemy is bound by name in Describe.
    EnemySetup(*pedestrian, *this)
        .Set("GroundPosMove", "isMovePlayer", false)
        .Set("GroundPosMove", "isActiveTracking", false)
        .Ref("GroundPosMove", "moveDirGroup", path_)
        .Ref("SoldierEnemyAnimCtrl", "bornEnemyGroupT", this);
    pedestrian->Transform().SetParent(&container_->Transform());
    enemyList.emplace_back(pedestrian);
    return pedestrian;
}

engine::Routine TrafficSystem_3::Run() {
    co_await engine::Wait(static_cast<float>(Transform().SiblingIndex()) * 0.01f);
    while (true) {
        SpawnPass();
        isS = !isS;
        co_await engine::Wait(engine::Random::Range(3.0f, 5.0f));
    }
}
