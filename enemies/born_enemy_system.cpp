/*
 * Keeps four kinds of enemy topped up to the quotas of one table row, in an endless routine begun
 * by Start. Each pass sets row_ from the crime level and then runs FillKind for one kind after
 * another. FillKind calls InitTrans, which finds the entry point and hands it to an Ins method;
 * that one offsets the position, has Create spawn and list the enemy, and sets up its controllers.
 * Outcomes come back through failedKind_ and waitingForPoint_, as FillKind does not read what
 * InitTrans returns.
 */
#include "enemies/born_enemy_system.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/game_manager.h"
#include "core/run_config.hpp"
#include "enemies/enemy_setup.h"
#include "enemies/traffic_system_4.h"
#include "platform/engine/log.h"
#include "platform/engine/type_builder.h"
#include "platform/engine/world.h"
#include "platform/render/components/camera.h"

namespace {

using BaseMonoManager::GameManager;
// The kinds are indexes into a row's bornE cells, so the cells must keep this order; the passes do
// not use index 1.
constexpr int kSoldier = 0, kArmoredCar = 2, kHelicopter = 3, kTank = 4;
constexpr int kTopLevel = 5;

}  // namespace

void BornEnemySystem::BornE::Describe(engine::TypeBuilder<BornE>& t) {
    t.Name("BornEnemySystem.BornE");
    t.Field("info", &BornE::info)
        .Field("enemyType", &BornE::enemyType)
        .Field("enemyTypeIndex", &BornE::enemyTypeIndex)
        .Range(0, 1000)
        .Field("enemyTypeS", &BornE::enemyTypeS);
}

void BornEnemySystem::BornEnemyInfo::Describe(engine::TypeBuilder<BornEnemyInfo>& t) {
    t.Name("BornEnemySystem.BornEnemyInfo");
    t.Field("guiltyLv", &BornEnemyInfo::guiltyLv).Field("bornE", &BornEnemyInfo::bornE);
}

void BornEnemySystem::EnemysInfo::Describe(engine::TypeBuilder<EnemysInfo>& t) {
    t.Name("BornEnemySystem.EnemysInfo");
    t.Field("bornEnemyInfo", &EnemysInfo::bornEnemyInfo)
        .Field("timeJudgeEnemtCount", &EnemysInfo::timeJudgeEnemtCount)
        .Range(0.01, 3600);
}

void BornEnemySystem::Describe(engine::TypeBuilder<BornEnemySystem>& t) {
    t.Field("bornEnemyTrans", &BornEnemySystem::bornEnemyTrans)
        .Field("enemysInfo", &BornEnemySystem::enemysInfo);
}

void BornEnemySystem::Awake() {
    const size_t rows = enemysInfo.bornEnemyInfo.size();
    if (rows != kTopLevel) {
        GetWorld().ReportContent(
            fmt::format("BornEnemySystem on \"{}\": enemysInfo.bornEnemyInfo has {} rows, "
                        "expected one per crime level 1 to 5",
                        Object().Name(), rows),
            rows == 0);
    }
    if (!bornEnemyTrans) {
        GetWorld().ReportContent(fmt::format("BornEnemySystem on \"{}\": bornEnemyTrans is not "
                                             "set; no enemy can enter",
                                             Object().Name()),
                                 false);
    }
}

void BornEnemySystem::Start() {
    StartRoutine(JudgeEnemyCount());
}

// level is a reference, so the siege's level 5 and the clamp are written back to the player's
// config, not just used here. Level 3 gives row 2, level 7 is stored as 5 and gives row 4, and 0
// or less gives -1.
int BornEnemySystem::RowForLevel() {
    GameManager& game = *GameManager::Instance();
    int& level = game.Vars().playerConfig.playerCirLv;
    if (game.GameMode == GameType::SIEGE_GAME) level = kTopLevel;
    if (level > kTopLevel - 1) level = kTopLevel;
    return std::max(level - 1, -1);
}

int BornEnemySystem::Quota(int kind) const {
    const auto& rows = enemysInfo.bornEnemyInfo;
    if (row_ < 0 || row_ >= static_cast<int>(rows.size())) return 0;
    const auto& cells = rows[row_].bornE;
    return kind < static_cast<int>(cells.size()) ? cells[kind].enemyTypeIndex : 0;
}

void BornEnemySystem::Tick(const char* line) const {
    // While no entry point exists FillKind retries about every 0.01 s, and this test keeps those
    // retries out of the log.
    if (!waitingForPoint_) engine::Log::Info("{}", line);
}

engine::Routine BornEnemySystem::JudgeEnemyCount() {
    co_await engine::Wait(0.5f);
    auto& player = GameManager::Instance()->Vars().playerConfig;
    player.playerExp = 0;
    player.playerCirLv = RunConfig::Get().crimeLevel;  // 0 unless the launch asked for more
    player.playerCirValue = 0;
    while (true) {
        int g = RowForLevel();
        while (g < 0) {  // crime level 0: nothing comes; a rise is acted on 2 s after it is seen
            g = GameManager::Instance()->Vars().playerConfig.playerCirLv - 1;
            co_await engine::Wait(2.0f);
        }
        const int rows = static_cast<int>(enemysInfo.bornEnemyInfo.size());
        // row_ then stays fixed for the pass, so a level change during it counts from the next
        // one. With three rows, level 5 uses row 2; with none, row_ is -1 and Quota answers 0 for
        // every kind.
        row_ = std::min(g, rows - 1);
        // The kinds run strictly in turn: while soldiers are short and no entry point exists, this
        // call does not return and the later kinds wait.
        co_await FillKind(kSoldier, enemysInfo.normalEnemyList, "P1", false,
                          &BornEnemySystem::InsNormalEnemt);
        co_await FillKind(kArmoredCar, enemysInfo.armoredCarList, "P2", true,
                          &BornEnemySystem::InsArmoredCarEnemt);
        co_await FillKind(kHelicopter, enemysInfo.armoredHelicopterList, "P3", false,
                          &BornEnemySystem::InsArmoredHelicopterEnemt);
        co_await FillKind(kTank, enemysInfo.tankeList, "P4", true, &BornEnemySystem::InsTankEnemt);
        engine::Log::Info("P1C{}", enemysInfo.timeJudgeEnemtCount);
        co_await engine::Wait(enemysInfo.timeJudgeEnemtCount);
    }
}

// The list is pruned before every count, so destroyed enemies free their places. With a quota of 3
// and one alive, two turns of the loop create two enemies.
engine::Routine BornEnemySystem::FillKind(
    int kind, SpawnList& list, const char* tick, bool grounded,
    engine::SceneObject* (BornEnemySystem::*create)(glm::vec3)) {
    PruneGone(list);
    while (static_cast<int>(list.size()) < Quota(kind)) {
        Tick(tick);
        // Tested before each creation, so a take-off halfway stops the rest of this kind until a
        // later pass.
        if (grounded && GameManager::Instance()->IsFly()) co_return;  // no vehicles while flying
        // This wait also hands control back to the engine; without it a missing entry point would
        // keep the loop spinning without end.
        co_await engine::Wait(0.01f);
        // Create only ever sets this flag, so it is cleared first. A missing point leaves it false
        // and the loop tries again.
        failedKind_ = false;
        InitTrans(create);
        if (failedKind_) co_return;  // its template cannot be made: the other kinds go on
        if (kind == kHelicopter && !waitingForPoint_) engine::Log::Info("3");
        PruneGone(list);
    }
}

bool BornEnemySystem::InitTrans(engine::SceneObject* (BornEnemySystem::*create)(glm::vec3)) {
    TrafficSystem_4* chooser = bornEnemyTrans.Get();
    engine::SceneObject* point = chooser ? chooser->outPoint.Get() : nullptr;
    bornEnemyPoint_ = point;
    if (!point) {
        if (!waitingForPoint_) {
            engine::Log::Info("BornEnemySystem on \"{}\": no entry point yet, waiting",
                              Object().Name());
        }
        waitingForPoint_ = true;
        return false;
    }
    waitingForPoint_ = false;
    const glm::vec3 p = point->Transform().Position();
    engine::Log::Info("是否满足生成武装直升机条件 {} ({}, {}, {})", point->Name(), p.x, p.y, p.z);
    (this->*create)(p + glm::vec3(0, 1, 0));
    return true;
}

// The list must be the one FillKind counts for this kind, otherwise the count would not grow and
// the loop would go on creating.
engine::SceneObject* BornEnemySystem::Create(int kind, glm::vec3 position, SpawnList& list) {
    const auto& rows = enemysInfo.bornEnemyInfo;
    const bool hasCell = row_ >= 0 && row_ < static_cast<int>(rows.size()) &&
                         kind < static_cast<int>(rows[row_].bornE.size());
    const std::string none;
    engine::SceneObject* enemy =
        SpawnEnemy(*this, hasCell ? rows[row_].bornE[kind].enemyType : none, position,
                   fmt::format("row {} kind {}", row_, kind));
    if (!enemy) {
        failedKind_ = true;  // nothing of this kind this pass; the other kinds go on
        return nullptr;
    }
    list.emplace_back(enemy);
    return enemy;
}

// Shifts p horizontally against the camera's view and keeps its height: with forward (0, 0, 1) and
// distance 10, (3, 6, 20) becomes (3, 6, 10). Forward's x and z are used as they are, so looking
// steeply up or down shortens the shift.
glm::vec3 BornEnemySystem::Behind(glm::vec3 p, float distance) const {
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return p;
    const glm::vec3 forward = camera->Transform().Forward();
    return {p.x - distance * forward.x, p.y, p.z - distance * forward.z};
}

engine::SceneObject* BornEnemySystem::InsNormalEnemt(glm::vec3 p) {
    engine::SceneObject* enemy = Create(kSoldier, p, enemysInfo.normalEnemyList);
    if (!enemy) return nullptr;
    EnemySetup(*enemy, *this)
        .Set("GroundPosMove", "isMovePlayer", true)
        .Ref("SliodeEnemyCtrl", "bornEnemySystem", this)
        .Set("GroundPosMove", "hideDis", 50.0f);
    return enemy;
}

engine::SceneObject* BornEnemySystem::InsGroundVehicle(int kind, glm::vec3 p, SpawnList& list,
                                                       std::string_view controller) {
    // The 5 adds to the 1 that InitTrans already put on: a point at height 2 puts the vehicle at
    // 8.
    engine::SceneObject* enemy = Create(kind, Behind(p + glm::vec3(0, 5, 0), 10.0f), list);
    if (!enemy) return nullptr;
    EnemySetup(*enemy, *this)
        .Ref(controller, "bornEnemySystem", this)
        .Set("GroundPosMove", "hideDis", 50.0f);
    return enemy;
}

engine::SceneObject* BornEnemySystem::InsArmoredCarEnemt(glm::vec3 p) {
    return InsGroundVehicle(kArmoredCar, p, enemysInfo.armoredCarList, "JiPuCarEnemyCtrl");
}

engine::SceneObject* BornEnemySystem::InsArmoredHelicopterEnemt(glm::vec3 p) {
    engine::Log::Info("生成武装直升机");
    engine::SceneObject* enemy = Create(kHelicopter, Behind(p + glm::vec3(0, 15, 0), 100.0f),
                                        enemysInfo.armoredHelicopterList);
    if (!enemy) return nullptr;
    EnemySetup(*enemy, *this).Ref("AirMove", "bornEnemySystem", this);
    return enemy;
}

engine::SceneObject* BornEnemySystem::InsTankEnemt(glm::vec3 p) {
    return InsGroundVehicle(kTank, p, enemysInfo.tankeList, "TankEnemyCtrl");
}

// The caller need not know the kind, so every list is searched. The freed place is refilled when
// FillKind next counts that list.
void BornEnemySystem::RemoveEnemy(engine::SceneObject* enemy) {
    for (SpawnList* list :
         {&enemysInfo.normalEnemyList, &enemysInfo.rPGEnemyList, &enemysInfo.armoredCarList,
          &enemysInfo.armoredHelicopterList, &enemysInfo.tankeList}) {
        RemoveFrom(*list, enemy);
    }
}
