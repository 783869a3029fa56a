#pragma once

#include <string>

#include "enemies/blood_bar_enemy.h"
#include "enemies/born_enemy_system.h"
#include "platform/engine/math.h"
#include "platform/engine/routine.h"

class GroundPosMove;

/// What the armoured car and the tank share: health with the HP bar, damage effects under the
/// child "Expore" (0 at 70 % HP or less, 1 at 40 % or less, 2 on destruction), a range band for
/// their attacks and a death that pays once, leaves the spawner and goes 0.2 s later, leaving
/// its burning wreck behind for a few seconds.
class VehicleEnemyCtrl : public BloodBarEnemy, public GroundAttacker {
  public:
    glm::vec2 fitArea{3.0f, 5.0f};         ///< attacks while x <= distance to the hero <= y
    glm::vec2 fitDamageArea{5.0f, 10.0f};  ///< damage range of one shot
    float fitFrequency = 1.0f;             ///< seconds from the start of a shot to its effect
    bool isFitPlayer = false;              ///< a shot is under way
    engine::Handle<BornEnemySystem> bornEnemySystem;  ///< the crime-level spawner (or none)

    /// Takes damage: damage effects, the HP bar, death at 0.
    void BeAttack(int damage) override;
    /// Dies: stops, pays exp and crime, leaves the spawner and goes 0.2 s later.
    void Die() override;
    /// Remembers the crime-level spawner that made it.
    void SetInfo(BornEnemySystem* system);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    template <class D>
    static void Describe(engine::TypeBuilder<D>& t) {
        t.template Base<BloodBarEnemy>();
        t.Field("fitArea", &VehicleEnemyCtrl::fitArea)
            .Field("fitDamageArea", &VehicleEnemyCtrl::fitDamageArea)
            .Field("fitFrequency", &VehicleEnemyCtrl::fitFrequency)
            .Range(0, 3600)
            .Field("bornEnemySystem", &VehicleEnemyCtrl::bornEnemySystem);
        t.Method("BeAttack", &VehicleEnemyCtrl::BeAttack).Method("Die", &VehicleEnemyCtrl::Die);
    }

  protected:
    /// Hands this controller to the movement driver of the same object.
    virtual void RegisterWith(GroundPosMove& mover) = 0;
    /// Called once when the HP reaches 0, after the explosion is shown.
    virtual void OnWrecked() {}

    /// True while `distance` lies within fitArea.
    bool InBand(float distance) const { return distance >= fitArea.x && distance <= fitArea.y; }
    /// The distance to the hero; beyond the band when there is none.
    float HeroDistance() const;
    /// The object at `path` below this one when `reference` is unset (a reference into a
    /// nested visual template), reported once when neither finds it.
    engine::SceneObject* Resolve(engine::Handle<engine::SceneObject>& reference,
                                 const std::string& path, const char* field);

    engine::RoutineId shot_;  // the shot under way, stopped by death

  private:
    // Puts a vehicle that enters above the street (its navigation agent, enabled after it,
    // would not find the navmesh) onto the navmesh below; removes it when there is none.
    void SettleOnNavMesh();
    // Shows the damage effects for the current HP.
    void ShowDamage();
    void LeaveSpawner();
    // Moves the body and its effects (not the HP bar or the engine's sound) into a wreck of
    // their own that stays a few seconds after the vehicle has gone.
    void LeaveWreck();
};
