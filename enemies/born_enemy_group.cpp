/*
 * Spawns a group's enemies around its road points and removes them when the hero is away. Start
 * picks one of two routines: InitNpc keeps topping up patrollers for the current crime level,
 * while InitNpcMession sends out the whole configured roster once. Both create enemies through
 * SpawnAt, wire them with EnemySetup and hand them to Adopt. The shared enemyList is what InitNpc
 * counts and SetActiveFalse empties, and initNpc switches the topping up on and off.
 */
#include "enemies/born_enemy_group.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/game_manager.h"
#include "enemies/enemy_setup.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/type_builder.h"
#include "platform/engine/world.h"

namespace {

using BaseMonoManager::GameManager;

engine::SceneObject* Hero() {
    return GameManager::Instance()->Player();
}

// True when a component of the object answers `method`.
bool Answers(const engine::SceneObject& object, std::string_view method) {
    // Goes by the type description of each component, so no component class has to be known here.
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        if (object.ComponentAt(i)->Type().FindMethod(method)) return true;
    }
    return false;
}

}  // namespace

void BornEnemyGroup::BornEnemyConfig::Describe(engine::TypeBuilder<BornEnemyConfig>& t) {
    t.Name("BornEnemyGroup.BornEnemyConfig");
    t.Field("lv", &BornEnemyConfig::lv)
        .Field("enemy", &BornEnemyConfig::enemy)
        .Field("enemyCount", &BornEnemyConfig::enemyCount)
        .Range(0, 1000);
}

void BornEnemyGroup::Describe(engine::TypeBuilder<BornEnemyGroup>& t) {
    t.Field("cirmeLv", &BornEnemyGroup::cirmeLv)
        .Field("bornEnemyConfig", &BornEnemyGroup::bornEnemyConfig)
        .Field("initNpc", &BornEnemyGroup::initNpc)
        .Field("roadTaskList", &BornEnemyGroup::roadTaskList)
        .Field("carBornTrans", &BornEnemyGroup::carBornTrans)
        .Field("disPlayerActive", &BornEnemyGroup::disPlayerActive)
        .Range(0, 100000)
        .Field("isMession", &BornEnemyGroup::isMession);
    t.Child("IsBorn", &BornEnemyGroup::isBorn_, "IsBorn")
        .Child("Npc", &BornEnemyGroup::npc_, "Npc");
    t.Method("Start", &BornEnemyGroup::Start)
        .Method("SetActiveTrue", &BornEnemyGroup::SetActiveTrue)
        .Method("SetActiveFalse", &BornEnemyGroup::SetActiveFalse);
}

void BornEnemyGroup::Start() {
    if (engine::SceneObject* hero = Hero()) player = hero;
    StartRoutine(isMession ? InitNpcMession() : InitNpc());
}

// False without a hero, which InitNpc treats the same as a hero out of range.
bool BornEnemyGroup::HeroWithin(float radius) const {
    const engine::SceneObject* hero = Hero();
    return hero && glm::distance(hero->Transform().Position(), Transform().Position()) < radius;
}

void BornEnemyGroup::SetActiveFalse() {
    // Cleared along with the enemies, otherwise InitNpc would go on refilling the group.
    initNpc = false;
    for (const auto& handle : enemyList) {
        engine::SceneObject* enemy = handle.Get();
        if (!enemy) continue;
        // The soldier's animator driver takes it down; anything else (or an inactive soldier,
        // which hears no message) goes at once.
        if (enemy->ActiveInHierarchy() && Answers(*enemy, "DesThis")) {
            enemy->SendMessage("DesThis");
        } else {
            GetWorld().Destroy(enemy);
        }
    }
    enemyList.clear();
}

void BornEnemyGroup::ChooseSpawnPoint() {
    // Starts from nothing, so the result stays null when there is no point with isBeLook off;
    // SpawnPatroller takes that as no spawn for now.
    carBornTrans.Reset();
    const engine::SceneObject* hero = player.Get();
    for (const auto& handle : roadTaskList) {
        const RoadPoint* point = handle.Get();
        if (!point) continue;
        engine::SceneObject* chosen = carBornTrans.Get();
        if (!chosen) {
            if (!point->isBeLook) carBornTrans = &point->Object();
        } else if (hero && point->isBeLook) {
            const glm::vec3 h = hero->Transform().Position();
            if (glm::distance(point->Transform().Position(), h) <
                glm::distance(chosen->Transform().Position(), h)) {
                carBornTrans = &point->Object();
            }
        }
    }
}

// `row` must be a valid index. InitNpc ensures it by clamping and by checking that there are rows,
// InitNpcMession by its loop bounds.
bool BornEnemyGroup::NamesTemplates(size_t row) const {
    if (!bornEnemyConfig[row].enemy.empty()) return true;
    GetWorld().ReportContent(
        fmt::format("BornEnemyGroup on \"{}\": bornEnemyConfig[{}] names no template",
                    Object().Name(), row),
        true);
    return false;
}

// `row` does not affect what is made; it only labels the request, as in "bornEnemyConfig[2]". The
// result can be null, so callers test it before wiring the enemy.
engine::SceneObject* BornEnemyGroup::SpawnAt(const std::string& templateName, size_t row,
                                             const glm::vec3& position) {
    engine::SceneObject* enemy =
        SpawnEnemy(*this, templateName, position, fmt::format("bornEnemyConfig[{}]", row));
    return enemy;
}

void BornEnemyGroup::Adopt(engine::SceneObject& enemy) {
    if (npc_) enemy.Transform().SetParent(&npc_->Transform());
    enemyList.emplace_back(&enemy);
}

// The result tells InitNpc whether to go on with this round. True covers both a spawn and a lack
// of a usable point, which is tried again after the next 2 s; false means the row names no
// template or the enemy could not be made, and ends the round.
bool BornEnemyGroup::SpawnPatroller() {
    ChooseSpawnPoint();
    const engine::SceneObject* at = carBornTrans.Get();
    if (!at) return true;  // every point is seen: try again later
    if (!NamesTemplates(cirmeLv)) return false;
    const auto& names = bornEnemyConfig[cirmeLv].enemy;
    // The bounds are the first and last index, 0 and 2 for three names. NamesTemplates has already
    // ruled out an empty list, whose last index would be -1.
    const std::string& name = names[engine::Random::Range(0, static_cast<int>(names.size()) - 1)];
    engine::SceneObject* enemy = SpawnAt(name, cirmeLv, at->Transform().Position());
    if (!enemy) return false;
    // Both chase flags are turned off and isBorn_ is given as the route group, so the enemy starts
    // as a patroller; the mission roster's first row gets the opposite flags.
    EnemySetup(*enemy, *this)
        .Set("GroundPosMove", "isMovePlayer", false)
        .Set("GroundPosMove", "isActiveTracking", false)
        .Ref("GroundPosMove", "moveDirGroup", isBorn_)
        .Ref("SoldierEnemyAnimCtrl", "bornEnemyGroup", this);
    Adopt(*enemy);
    return true;
}

engine::Routine BornEnemyGroup::InitNpc() {
    co_await engine::Wait(0.3f);
    while (true) {
        // Read afresh each round, so a change of crime level selects another row at the next
        // check.
        cirmeLv = GameManager::Instance()->Vars().playerConfig.playerCirLv;
        if (HeroWithin(disPlayerActive)) SetActiveTrue();
        if (!initNpc) {
            co_await engine::Wait(10.0f);
            continue;
        }
        // Enemies that are gone must leave the list first, or they would still count towards
        // enemyCount and not be replaced.
        PruneGone(enemyList);
        const int rows = static_cast<int>(bornEnemyConfig.size());
        // Levels past the table use its last row: level 6 with 4 rows gives row 3. With no rows
        // the result is 0, and the rows > 0 test below keeps that index from being used.
        cirmeLv = std::clamp(cirmeLv, 0, std::max(rows - 1, 0));
        // The size is compared again after each spawn: with enemyCount 3 and one enemy left, two
        // are added, each after its own 2 s wait. initNpc is tested here too, since SetActiveFalse
        // may run during a wait.
        while (rows > 0 && initNpc &&
               static_cast<int>(enemyList.size()) < bornEnemyConfig[cirmeLv].enemyCount) {
            engine::Log::Info("生成敌人===>>>>");
            co_await engine::Wait(2.0f);
            // A template that cannot be made waits for the next check rather than every 2 s.
            if (!SpawnPatroller()) break;
        }
        // Checked after the top-up because the hero may have left while it was running.
        if (!HeroWithin(disPlayerActive)) SetActiveFalse();
        co_await engine::Wait(10.0f);
    }
}

engine::Routine BornEnemyGroup::InitNpcMession() {
    // The roster waits for a hero to exist, looking every 0.2 s.
    while (!player) {
        if (engine::SceneObject* hero = Hero()) player = hero;
        co_await engine::Wait(0.2f);
    }
    for (size_t i = 0; i < bornEnemyConfig.size(); ++i) {
        const BornEnemyConfig& row = bornEnemyConfig[i];
        for (int n = 0; n < row.enemyCount; ++n) {
            engine::Log::Info("生成敌人");
            const engine::SceneObject* at = carBornTrans.Get();
            if (!at) {
                GetWorld().ReportContent(fmt::format("BornEnemyGroup on \"{}\": carBornTrans is "
                                                     "not set; the roster spawns at the group",
                                                     Object().Name()),
                                         false);
                // Falls back to the group's own position, so a missing spawn point does not stop
                // the roster.
                at = &Object();
            }
            // Takes the first template of the row each time, where SpawnPatroller draws one at
            // random. A row without templates yields null, and the loop moves on.
            engine::SceneObject* enemy =
                NamesTemplates(i) ? SpawnAt(row.enemy[0], i, at->Transform().Position()) : nullptr;
            if (enemy) {
                EnemySetup setup(*enemy, *this);
                // The row's position decides the wiring: row 0 is set to chase the hero, row 3
                // gets its group through CarCtrl, and other rows are adopted as they come.
                // Reordering the table therefore changes how enemies behave.
                if (i == 0) {
                    setup.Set("GroundPosMove", "isMovePlayer", true)
                        .Set("GroundPosMove", "isActiveTracking", true)
                        .Ref("GroundPosMove", "moveDirGroup", isBorn_)
                        .Ref("SoldierEnemyAnimCtrl", "bornEnemyGroup", this);
                } else if (i == 3) {
                    setup.Ref("CarCtrl", "bornEnemyGroup", this);
                }
                Adopt(*enemy);
            }
            co_await engine::Wait(0.2f);
        }
    }
    // Raised after the last spawn and its wait, so a roster of 10 delays it by about 2 s. Failed
    // spawns do not hold it back.
    GameManager::Instance()->isStaratMession = true;
}
