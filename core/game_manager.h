#pragma once

#include <vector>

#include "core/base_mono_manager.h"
#include "core/manager_vars.hpp"
#include "platform/engine/math.h"

namespace BaseMonoManager {

/// The running game's state: the way to the configuration asset, the rules of coins, HP,
/// experience and crime, the registries of live enemies, cars and wingmen, and the shared
/// flags. Restores the save archive when created and stores it on pause, resume, quit and
/// disable. Not persistent: each scene that needs one holds one (or Instance creates it).
class GameManager : public BaseMonoManger<GameManager> {
  public:
    using ObjectRef = engine::Handle<engine::SceneObject>;

    /// Mode of the running game; copied from Vars().gameType by InitGame.
    GameType GameMode = GameType::GTA_GAME;
    /// The super laser runs; the HUD stops moving its crosshair.
    bool lockSecoundUI = false;
    /// World point under the crosshair (written by the HUD every frame).
    glm::vec3 outPoint{0.0f};
    /// Object under the crosshair (written by the HUD every frame).
    ObjectRef outPos;
    /// Mission-level counter of the mission chains; kept for the whole run, so that it
    /// survives the reload of the game scene that follows each mission.
    static inline int lv = 0;
    /// The hero is invincible.
    bool wuDiTime = false;
    /// The mech suit the hero stands at.
    ObjectRef IS;
    /// The crosshair is locked on an enemy.
    bool isLoackEnemy = false;
    /// The current mission group has spawned all its enemies.
    bool isStaratMession = false;
    /// Live enemies (AddEnemy / RemoveEnemy).
    std::vector<ObjectRef> enemyList;
    /// Live city cars the brute can grab (AddCar / RemoveCar).
    std::vector<ObjectRef> carList;
    /// Live wingmen; the first one takes the hits meant for the hero.
    std::vector<ObjectRef> liaoJiList;
    /// Optional designated target (authored, normally empty).
    ObjectRef outEnemy;

    /// The configuration asset, fetched on first use.
    ManagerVars& Vars();
    /// Replaces the configuration asset this manager works on.
    void SetVars(ManagerVars& vars) { vars_ = &vars; }
    /// Gameplay paused during a timed challenge's fly-over.
    bool GamePause() const { return gamePause_; }
    void SetGamePause(bool value) { gamePause_ = value; }
    /// The super laser skill is running.
    bool IsLayzer() const { return isLayzer_; }
    void SetIsLayzer(bool value) { isLayzer_ = value; }
    /// The hero is inside the mech suit.
    bool Isdrive() const { return isdrive_; }
    void SetIsdrive(bool value) { isdrive_ = value; }
    /// The hero is airborne.
    bool IsFly() const { return isFly_; }
    void SetIsFly(bool value) { isFly_ = value; }
    /// The hero's scene object (null when none or destroyed).
    engine::SceneObject* Player() const { return player_.Get(); }
    void SetPlayer(engine::SceneObject* player) { player_ = player; }

    /// Starts a game: mode from Vars, full HP, level, experience, crime and kills back to 0.
    void InitGame();
    /// Enemies killed in this game.
    int Kills() const { return kills_; }
    /// Counts one killed enemy; called where an enemy's death pays its experience.
    void AddKill() { ++kills_; }
    /// The coin balance.
    int GetCoin();
    /// Changes the balance; false (nothing changed) for a payment it cannot cover.
    bool GetCoin(int coinChange);
    /// Damage (positive) or healing (negative); a live wingman takes damage instead.
    void HPChange(int change);
    /// Adds experience; broadcasts LevelUP when a threshold is reached (one per call).
    void ExpChange(int change);
    /// Adds crime points; raises the crime level by at most one per call.
    void CirValeChange(int change);
    /// Unlocks the flying hero's special skill `skillID` (unknown ids are ignored).
    void NewSkillUnlock_Iron(int skillID);
    /// Unlocks the brute's special skill `skillID` (unknown ids are ignored).
    void NewSkillUnlock_Hulk(int skillID);
    /// Registers a live enemy once.
    void AddEnemy(engine::SceneObject* enemy);
    /// Unregisters an enemy.
    void RemoveEnemy(engine::SceneObject* enemy);
    /// Registers a live car once.
    void AddCar(engine::SceneObject* car);
    /// Unregisters a car.
    void RemoveCar(engine::SceneObject* car);
    /// The nearest live enemy to the hero, or null; leaves enemyList sorted nearest first.
    engine::SceneObject* GetEnemy();
    /// The nearest live car to the hero, or null; leaves carList sorted nearest first.
    engine::SceneObject* GetCar();
    /// outEnemy while it exists, else null.
    engine::SceneObject* GetZhunXingEnemy();
    /// Stores the save archive in the prefs store.
    void SetAchive();
    /// Restores the save archive from the prefs store into Vars (nothing on a first run).
    void GetAchive();

    void Awake() override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    static void Describe(engine::TypeBuilder<GameManager>& t);

  private:
    // Drops the entries whose object is gone, then sorts the rest nearest first to the hero.
    void SortLiveNearestFirst(std::vector<ObjectRef>& list) const;

    ManagerVars* vars_ = nullptr;
    bool gamePause_ = false;
    bool isLayzer_ = false;
    bool isdrive_ = false;
    bool isFly_ = false;
    int kills_ = 0;
    ObjectRef player_;
};

}  // namespace BaseMonoManager
