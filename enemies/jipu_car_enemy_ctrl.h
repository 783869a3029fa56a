#pragma once

#include <string>

#include "enemies/vehicle_enemy_ctrl.h"

/// The armoured car: turns to the hero on every tick of its driver and, while the hero is in
/// its band, fires its gun; each shot lands fitFrequency seconds after it starts for a random
/// damage from fitDamageArea.
class JiPuCarEnemyCtrl : public VehicleEnemyCtrl {
  public:
    engine::Handle<engine::SceneObject> fitCtrl;  ///< the gun-fire effect, on while shooting
    std::string fitCtrlPath;  ///< child path of the gun-fire effect when fitCtrl is unset

    JiPuCarEnemyCtrl() { defaultHp = 150; }

    /// Turns to the hero and fires while it is in the band (every tick of the driver).
    void FitPlayer(float speed) override;

    void Awake() override;

    static void Describe(engine::TypeBuilder<JiPuCarEnemyCtrl>& t);

  protected:
    void RegisterWith(GroundPosMove& mover) override;

  private:
    engine::Routine Shot();
    engine::SceneObject* GunFire() const { return fitCtrl.Get(); }
};
