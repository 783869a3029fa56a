#pragma once

#include <string_view>

#include "enemies/base_animator_ctrl.h"

namespace engine {
template <class T>
class TypeBuilder;
}
class BornEnemyGroup;

/// The animator driver of a soldier or pedestrian: "MoveSpeed" for the gait, "AttackType" for
/// the attack and death variants. Knows the road group or pavement spawner that spawned it and
/// takes the soldier out of that one's list when it goes.
class SoldierEnemyAnimCtrl : public BaseAnimatorCtrl {
  public:
    engine::Handle<BornEnemyGroup> bornEnemyGroup;  ///< the road group that made it (or none)
    /// The pavement spawner that made a pedestrian (or none); told "RemoveEnemy" when it goes.
    engine::Handle<engine::SceneObject> bornEnemyGroupT;

    /// IDLE/WALK/RUN set "MoveSpeed" to 0/1/2; ATTACK and DIE set "AttackType" to the index.
    void ChangeAnimator(EnemyStatusType state, int specalIndex) override;
    /// Sets an integer parameter.
    void SetAnimtorParametar(std::string_view paraName, int parame);
    /// Sets a float parameter.
    void SetAnimtorParametar(std::string_view paraName, float parame);
    /// Sets a bool parameter.
    void SetAnimtorParametar(std::string_view paraName, bool parame);
    /// Fires a trigger.
    void SetAnimtorParametar(std::string_view paraName);
    /// Remembers the road group that made it.
    void BornInit(BornEnemyGroup* group);
    /// Destroys the soldier at once.
    void DesThis();

    void OnDisable() override;
    void OnDestroy() override;

    static void Describe(engine::TypeBuilder<SoldierEnemyAnimCtrl>& t);

  private:
    engine::Animator* Anim();
    void LeaveGroup();
};
