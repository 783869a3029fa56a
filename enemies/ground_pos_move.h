#pragma once

#include <cstdint>

#include "enemies/base_enemy.h"
#include "enemies/base_move.h"

namespace engine {
class NavMeshAgent;
template <class E>
class EnumBuilder;
}  // namespace engine
class SoldierEnemyAnimCtrl;
class SliodeEnemyCtrl;

/// The movement driver of the ground enemies (soldiers, pedestrians, armoured cars, tanks):
/// every 0.2 s it lets the controller attack, despawns far from the hero, sets the gait and
/// steers along its waypoints or after the hero.
class GroundPosMove : public BaseMove {
  public:
    /// Which controller's attack the driver triggers.
    enum class EnemyType : std::int32_t {
        HUMAN = 0,    ///< soldier
        JIPUCHE = 1,  ///< armoured car
        TANK = 2,     ///< tank
    };

    bool isMovePlayer = false;                         ///< chaser (true) or patroller (false)
    engine::Handle<engine::SceneObject> moveDirGroup;  ///< a patroller's waypoints: its children
    bool isMoveOrder = false;       ///< visit the waypoints in order (else at random)
    int _intNextMoveIndex = 0;      ///< current waypoint index (authored start value)
    bool isBeAttack = false;        ///< hit since the last tick
    float recoverSpeedTime = 3.0f;  ///< seconds a run lasts before the gait is reconsidered
    bool _isBeAttack = false;       ///< hit and not yet calmed down
    bool _isStartTracking = false;  ///< a chase is under way
    EnemyType enemyType = EnemyType::HUMAN;  ///< whose attack the ticks trigger
    bool isStartRecoverSpeed = false;        ///< a run-recovery timer is pending

    /// Stores the soldier's animator driver and controller (called when they are enabled).
    void SetSoldierDefacult(SoldierEnemyAnimCtrl* anim, SliodeEnemyCtrl* soldier);
    /// Stores the armoured car's controller.
    void SetJiPuCarDefacult(Modularity::BaseEnemy* jiPuCar);
    /// Stores the tank's controller.
    void SetTankDefacult(Modularity::BaseEnemy* tank);
    /// Sets the waypoint group.
    void SetMoveDirGroup(engine::SceneObject* group) { moveDirGroup = group; }
    /// The enemy was hit: it runs from the next tick (and chases if isBeattackTracking).
    void BeAttack();
    /// Starts moving: chasers head for the hero, patrollers for their next waypoint; registers
    /// the enemy with the game state (0.5 s after it is enabled).
    void Init();

    /// Does nothing: the movement routine steers.
    void MoveDirAction() override {}
    /// Does nothing: the movement routine steers.
    void MovePlayer() override {}
    /// Stands: idle animation, gait 0.
    void StopMove() override;
    /// Deactivates the enemy (which takes it down).
    void DestoryThis() override;

    /// Seconds of the current chase.
    float TrackTime() const { return trackTime_; }

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Describe(engine::TypeBuilder<GroundPosMove>& t);

  private:
    engine::Routine Move();
    engine::Routine RecoverSpeed();
    // One tick of the movement routine; false once the enemy has despawned.
    bool Tick();
    // The chase step: runs after the hero, stops within trackingDis.y, gives up past its limits.
    void MoveTrack();
    // The waypoint step: next waypoint once within 1 unit of the current one.
    void MoveForPos();
    void SetDestination(const glm::vec3& point);
    engine::SceneObject* Waypoint() const;
    engine::SceneObject* Hero();
    float HeroDistance();
    void StartRecoverSpeed();
    // Takes the enemy out of the game state's registry.
    void Unregister();

    engine::Handle<engine::NavMeshAgent> agent_;
    engine::Handle<Modularity::BaseEnemy> enemy_;  // whose HP the ticks watch
    engine::Handle<SoldierEnemyAnimCtrl> soldierAnim_;
    engine::Handle<SliodeEnemyCtrl> soldier_;
    engine::Handle<Modularity::BaseEnemy> jiPuCar_;
    engine::Handle<Modularity::BaseEnemy> tank_;
    float trackTime_ = 0.0f;
    bool registered_ = false;
};

/// Member names of GroundPosMove::EnemyType.
void DescribeEnum(engine::EnumBuilder<GroundPosMove::EnemyType>& e);
