#pragma once

#include <string>
#include <vector>

#include "enemies/vehicle_enemy_ctrl.h"

/// The tank: while the hero is in its band it turns its turret and fires its cannon, one shot
/// every fitFrequency + horzontalRotateTime + 3 s, each taking 5 HP. Having its barrel torn
/// off destroys it; when it explodes its parts fly off.
class TankEnemyCtrl : public VehicleEnemyCtrl {
  public:
    engine::Handle<engine::SceneObject> horPaoKou;  ///< the turret; holds the muzzle flash
    std::string horPaoKouPath;  ///< child path of the turret when horPaoKou is unset
    bool isTerminates = false;  ///< destroyed by having its barrel torn off
    std::vector<engine::Handle<engine::SceneObject>> ex;  ///< parts that fly off when it explodes
    std::vector<std::string> exPaths;                     ///< child paths of more such parts
    float horzontalRotateTime = 1.0f;  ///< seconds the turret takes to turn to the hero

    /// Starts a shot while the hero is in the band (every tick of the driver).
    void FitPlayer(float speed) override;
    /// Its barrel was torn off: destroyed at once.
    void BeAttackTerminates();

    void Awake() override;

    static void Describe(engine::TypeBuilder<TankEnemyCtrl>& t);

  protected:
    void RegisterWith(GroundPosMove& mover) override;
    /// Blows the tank apart.
    void OnWrecked() override;

  private:
    engine::Routine Shot();
    // Switches a child effect off and on so that it plays from its start.
    static void Restart(engine::SceneObject* parent, const char* path);
};
