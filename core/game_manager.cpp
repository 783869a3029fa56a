/*
 * Changes the hero's figures in the ManagerVars config through PlayerRules and broadcasts game
 * over and level-up on the event bus. It also keeps handle lists of enemies and cars, which the
 * nearest-object queries prune and sort again on each call. The archive is read in Awake and
 * written on disable, pause and quit.
 */
#include "core/game_manager.h"

#include <algorithm>

#include "core/event_center.h"
#include "core/nearest_first.h"
#include "core/player_rules.h"
#include "core/save_archive.h"
#include "platform/engine/log.h"
#include "platform/engine/prefs.h"

namespace BaseMonoManager {

namespace {

using ObjectRef = GameManager::ObjectRef;

void DropDestroyed(std::vector<ObjectRef>& list) {
    std::erase_if(list, [](const ObjectRef& entry) { return !entry; });
}

// Keeping entries unique is what lets RemoveFrom stop after erasing one.
void AddOnce(std::vector<ObjectRef>& list, engine::SceneObject* object) {
    if (!object || std::find(list.begin(), list.end(), object) != list.end()) return;
    list.emplace_back(object);
}

void RemoveFrom(std::vector<ObjectRef>& list, engine::SceneObject* object) {
    if (!object) return;
    if (auto found = std::find(list.begin(), list.end(), object); found != list.end()) {
        list.erase(found);
    }
}

// Ids outside the list are ignored: with three skills, 0 to 2 unlock one, while 3 and -1 do
// nothing.
void Unlock(std::vector<ManagerVars::SkillInfo>& skills, int skillID) {
    if (skillID >= 0 && static_cast<std::size_t>(skillID) < skills.size()) {
        skills[static_cast<std::size_t>(skillID)].isLock = false;
    }
}

}  // namespace

ManagerVars& GameManager::Vars() {
    // Fetched on first use and then reused, so methods called before Awake work as well.
    if (!vars_) vars_ = &ManagerVars::GetManagerVars();
    return *vars_;
}

// Resets health, level, experience and the `playerCir` figures along with the kill count. Coins
// and skill locks are not touched here.
void GameManager::InitGame() {
    GameMode = Vars().gameType;
    auto& player = Vars().playerConfig;
    player.HP = player.defcultHP;
    player.playerCirLv = 0;
    player.playerCirValue = 0;
    player.playerExp = 0;
    player.playerLv = 0;
    kills_ = 0;
}

int GameManager::GetCoin() {
    return Vars().playerConfig.coin;
}

bool GameManager::GetCoin(int coinChange) {
    return PlayerRules::ChangeCoin(Vars().playerConfig, coinChange);
}

void GameManager::HPChange(int change) {
    // A positive change goes to the first live object in `liaoJiList` instead of the hero. That
    // object gets "BeAttack" with 1 whatever the amount: a change of 30 still sends 1 and leaves
    // the hero's HP alone. Destroyed entries are dropped first, so that front() is a live object.
    if (change > 0) {
        DropDestroyed(liaoJiList);
        if (!liaoJiList.empty()) {
            liaoJiList.front()->SendMessage("BeAttack", 1);
            return;
        }
    }
    if (PlayerRules::ChangeHP(Vars().playerConfig, change)) {
        engine::Log::Info("GameOver");
        // Listeners run before this call returns. The event carries no payload, so a listener
        // registered with parameters would make the broadcast throw.
        EventCenter::Broadcast(EventCentType::GameOver);
    }
}

void GameManager::ExpChange(int change) {
    // One call broadcasts at most one LevelUP, however large the change.
    if (PlayerRules::ChangeExp(Vars().playerConfig, change)) {
        engine::Log::Info("升级");
        EventCenter::Broadcast(EventCentType::LevelUP);
    }
}

void GameManager::CirValeChange(int change) {
    if (PlayerRules::ChangeCrime(Vars().playerConfig, change)) engine::Log::Info("罪恶值升级");
}

void GameManager::NewSkillUnlock_Iron(int skillID) {
    Unlock(Vars().playerConfig.skillInfos, skillID);
}

void GameManager::NewSkillUnlock_Hulk(int skillID) {
    Unlock(Vars().playerConfig.skillInfos_Hulk, skillID);
}

void GameManager::AddEnemy(engine::SceneObject* enemy) {
    AddOnce(enemyList, enemy);
}
void GameManager::RemoveEnemy(engine::SceneObject* enemy) {
    RemoveFrom(enemyList, enemy);
}
void GameManager::AddCar(engine::SceneObject* car) {
    AddOnce(carList, car);
}
void GameManager::RemoveCar(engine::SceneObject* car) {
    RemoveFrom(carList, car);
}

// Pruning comes first because the distance function dereferences every entry. Without a hero the
// list is pruned but keeps its order, so GetEnemy and GetCar then return the first live entry, not
// the nearest.
void GameManager::SortLiveNearestFirst(std::vector<ObjectRef>& list) const {
    DropDestroyed(list);
    const engine::SceneObject* hero = Player();
    if (!hero) return;
    const glm::vec3 from = hero->Transform().Position();
    ::SortNearestFirst(list, [&from](const ObjectRef& entry) {
        return glm::distance(from, entry->Transform().Position());
    });
}

// Reorders `enemyList` itself, so its order does not stay the order of addition. Null when no
// enemy is left.
engine::SceneObject* GameManager::GetEnemy() {
    SortLiveNearestFirst(enemyList);
    return enemyList.empty() ? nullptr : enemyList.front().Get();
}

engine::SceneObject* GameManager::GetCar() {
    SortLiveNearestFirst(carList);
    return carList.empty() ? nullptr : carList.front().Get();
}

engine::SceneObject* GameManager::GetZhunXingEnemy() {
    return outEnemy.Get();
}

void GameManager::SetAchive() {
    StoreArchive(Vars(), engine::Prefs::Store());
}

void GameManager::GetAchive() {
    RestoreArchive(Vars(), engine::Prefs::Store());
}

void GameManager::Awake() {
    GetAchive();
}

void GameManager::OnDisable() {
    SetAchive();
}

// The flag is ignored, so the archive is written whether the call reports a pause or a resume.
void GameManager::OnApplicationPause(bool /*paused*/) {
    SetAchive();
}

void GameManager::OnApplicationQuit() {
    SetAchive();
}

void GameManager::Describe(engine::TypeBuilder<GameManager>& t) {
    t.Name("BaseMonoManager.GameManager");
    t.Field("outEnemy", &GameManager::outEnemy);
    // GetCoin is overloaded, so the cast is needed to pick the version that takes a change; the
    // bare name would be ambiguous.
    t.Method("InitGame", &GameManager::InitGame)
        .Method("GetCoin", static_cast<bool (GameManager::*)(int)>(&GameManager::GetCoin))
        .Method("HPChange", &GameManager::HPChange)
        .Method("ExpChange", &GameManager::ExpChange)
        .Method("CirValeChange", &GameManager::CirValeChange)
        .Method("AddKill", &GameManager::AddKill)
        .Method("NewSkillUnlock_Iron", &GameManager::NewSkillUnlock_Iron)
        .Method("NewSkillUnlock_Hulk", &GameManager::NewSkillUnlock_Hulk)
        .Method("SetAchive", &GameManager::SetAchive)
        .Method("GetAchive", &GameManager::GetAchive);
}

}  // namespace BaseMonoManager
