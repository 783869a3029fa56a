/*
 * Collects what an area skill reaches around a point. One pass goes over the objects tagged as
 * enemies and sorts them by the controller component they carry, a second goes over the game
 * manager's car list. Both use the same distance test and append to one list owned by the caller.
 */
#include "heroes/skill_targets.h"

#include "core/game_manager.h"
#include "enemies/air_move.h"
#include "enemies/jipu_car_enemy_ctrl.h"
#include "enemies/sliode_enemy_ctrl.h"
#include "enemies/tank_enemy_ctrl.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/world.h"

namespace SkillTargets {

namespace {

// Measured in three dimensions to the object's position, edge included: a helicopter 8 up and 6
// across is 10 away and counts for radius 10.
bool Within(const engine::SceneObject& object, const glm::vec3& center, float radius) {
    return !object.IsDestroyPending() &&
           glm::distance(object.Transform().Position(), center) <= radius;
}

}  // namespace

void Gather(engine::World& world, const glm::vec3& center, float radius, Scratch& scratch,
            std::vector<Target>& out) {
    out.clear();
    scratch.clear();
    world.FindAllWithTag("Enemy", scratch);
    for (engine::SceneObject* enemy : scratch) {
        if (!Within(*enemy, center, radius)) continue;
        // The first matching component decides the kind; a tagged object with none of the four is
        // left out.
        if (enemy->GetComponent<SliodeEnemyCtrl>()) {
            out.push_back({enemy, Kind::Soldier});
        } else if (enemy->GetComponent<JiPuCarEnemyCtrl>()) {
            out.push_back({enemy, Kind::Jeep});
        } else if (enemy->GetComponent<AirMove>()) {
            out.push_back({enemy, Kind::Helicopter});
        } else if (enemy->GetComponent<TankEnemyCtrl>()) {
            out.push_back({enemy, Kind::Tank});
        }
    }
    for (const auto& car : BaseMonoManager::GameManager::Instance()->carList) {
        if (engine::SceneObject* c = car.Get(); c && Within(*c, center, radius)) {
            out.push_back({c, Kind::Car});
        }
    }
}

}  // namespace SkillTargets
