#pragma once

#include "enemies/blood_bar_enemy.h"
#include "platform/engine/math.h"
#include "platform/engine/routine.h"

class BornEnemyGroup;
class BornEnemySystem;
class GroundPosMove;
class SoldierEnemyAnimCtrl;

/// The soldier: health and its HP bar, shots at the hero from a range band (each landing a
/// fixed delay after it starts, for a random damage), and a death that pays experience and
/// crime. Takes itself out of its spawners' lists when it dies or goes.
class SliodeEnemyCtrl : public BloodBarEnemy, public GroundAttacker {
  public:
    glm::vec2 fitArea{3.0f, 5.0f};                ///< attacks while x <= distance to the hero <= y
    glm::vec2 fitDamageArea{5.0f, 10.0f};         ///< damage range of one shot
    float fitFrequency = 1.0f;                    ///< seconds from the start of a shot to its hit
    bool fitWithAnim = false;                     ///< the attack animation's event deals the damage
    engine::Handle<engine::SceneObject> fitCtrl;  ///< the muzzle emitter, shown while shooting
    int fitType = 0;                              ///< attack animation index when standing
    bool isFitPlayer = false;                     ///< a shot is under way
    engine::Handle<BornEnemyGroup> bornEnemyGroup;    ///< the road group that made it (or none)
    engine::Handle<BornEnemySystem> bornEnemySystem;  ///< the crime-level spawner (or none)

    /// Attacks if the hero is within fitArea (called by the driver each tick of a chase).
    void FitPlayer(float speed) override;
    /// The attack animation's hit event (only with fitWithAnim).
    void FitCallBack();
    /// Takes damage; dies at 0.
    void BeAttack(int damage) override;
    /// Run over by a car.
    void BeAttackCar();
    /// Dies: death animation, out of the spawner lists, gone 1 s later; pays exp and crime.
    void Die() override;
    /// Remembers the road group that made it.
    void SetInfo(BornEnemyGroup* group);
    /// Remembers the crime-level spawner that made it.
    void SetInfo(BornEnemySystem* system);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Describe(engine::TypeBuilder<SliodeEnemyCtrl>& t);

  private:
    engine::Routine Shot();
    // One shot's damage: uniform in fitDamageArea, halves rounded away from zero.
    int ShotDamage() const;
    // Faces the hero, takes HP from it and plays the shot's sound.
    void Hit();
    void LeaveSpawners();
    void DropCoins();
    GroundPosMove* Mover() const;
    SoldierEnemyAnimCtrl* Anim() const;
    void SetEmitter(bool active);

    engine::RoutineId shot_;
};
