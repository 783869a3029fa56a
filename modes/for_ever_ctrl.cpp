/*
 * Drives the crime level in siege mode and does nothing in other modes. Start sets the level,
 * starts the delayed second write and edits the spawner's top row; Update then adds to the crime
 * value each frame.
 */
#include "modes/for_ever_ctrl.h"

#include <fmt/format.h>

#include "core/game_manager.h"
#include "enemies/born_enemy_system.h"
#include "platform/engine/type_builder.h"
#include "platform/engine/world.h"

namespace {

using BaseMonoManager::GameManager;
// Levels count from 1, so level 5 uses row index 4.
constexpr int kTopLevel = 5;

bool InSiege() {
    return GameManager::Instance()->GameMode == GameType::SIEGE_GAME;
}

}  // namespace

void ForEverCtrl::Start() {
    if (!InSiege()) return;
    GameManager::Instance()->Vars().playerConfig.playerCirLv = kTopLevel;
    StartRoutine(HoldTopLevel());
    BornEnemySystem* spawner = GetComponent<BornEnemySystem>();
    auto* rows = spawner ? &spawner->enemysInfo.bornEnemyInfo : nullptr;
    // Tests run left to right, so a missing spawner or short table is caught before the row is
    // read. Three entries are needed because index 2 is written below.
    if (!rows || rows->size() < kTopLevel || (*rows)[kTopLevel - 1].bornE.size() < 3) {
        GetWorld().ReportContent(fmt::format("ForEverCtrl on \"{}\": needs a BornEnemySystem "
                                             "with a fifth row of at least three kinds",
                                             Object().Name()),
                                 true);
        return;
    }
    auto& top = (*rows)[kTopLevel - 1].bornE;
    top[0].enemyTypeIndex = 7;  // soldiers
    top[2].enemyTypeIndex = 3;  // armoured cars
}

void ForEverCtrl::Update() {
    if (InSiege()) GameManager::Instance()->Vars().playerConfig.playerCirValue += 1;
}

engine::Routine ForEverCtrl::HoldTopLevel() {
    co_await engine::Wait(5.0f);
    // Overwrites any change made to the level during the first five seconds.
    GameManager::Instance()->Vars().playerConfig.playerCirLv = kTopLevel;
}

void ForEverCtrl::Describe(engine::TypeBuilder<ForEverCtrl>&) {}
