/*
 * Turns enemy states into animator parameters and takes the object out of its spawner when it
 * goes. ChangeAnimator picks a parameter, and the SetAnimtorParametar overloads write it through
 * Anim, doing nothing when there is no animator. OnDisable and OnDestroy share LeaveGroup, which
 * tells both possible spawners.
 */
#include "enemies/soldier_enemy_anim_ctrl.h"

#include "enemies/born_enemy_group.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/type_builder.h"
#include "platform/engine/world.h"

void DescribeEnum(engine::EnumBuilder<EnemyStatusType>& e) {
    e.Name("EnemyStatusType")
        .Value("IDLE", EnemyStatusType::IDLE)
        .Value("WALK", EnemyStatusType::WALK)
        .Value("RUN", EnemyStatusType::RUN)
        .Value("ATTACK", EnemyStatusType::ATTACK)
        .Value("DIE", EnemyStatusType::DIE)
        .Value("BEATTAK", EnemyStatusType::BEATTAK)
        .Value("SPECIAL", EnemyStatusType::SPECIAL);
}

void SoldierEnemyAnimCtrl::Describe(engine::TypeBuilder<SoldierEnemyAnimCtrl>& t) {
    t.Name("SoldierEnemyAnimCtrl");
    t.Field("bornEnemyGroup", &SoldierEnemyAnimCtrl::bornEnemyGroup)
        .Field("bornEnemyGroupT", &SoldierEnemyAnimCtrl::bornEnemyGroupT);
    t.Method("DesThis", &SoldierEnemyAnimCtrl::DesThis);
}

// Runs the base Awake on demand while the handle is empty, so the setters can be used early, for
// instance from a soldier's OnEnable. The result can still be null, which is why each setter tests
// it.
engine::Animator* SoldierEnemyAnimCtrl::Anim() {
    if (!m_animtor) BaseAnimatorCtrl::Awake();
    return m_animtor.Get();
}

void SoldierEnemyAnimCtrl::ChangeAnimator(EnemyStatusType state, int specalIndex) {
    // Stored for every state, including BEATTAK and SPECIAL, which fall to the default case and
    // write no parameter.
    enemyStatusType = state;
    switch (state) {
        case EnemyStatusType::IDLE:
            // The argument's type picks the overload: 0.0f reaches SetFloat, while a plain 0 would
            // call SetInteger.
            SetAnimtorParametar("MoveSpeed", 0.0f);
            break;
        case EnemyStatusType::WALK:
            SetAnimtorParametar("MoveSpeed", 1.0f);
            break;
        case EnemyStatusType::RUN:
            SetAnimtorParametar("MoveSpeed", 2.0f);
            break;
        case EnemyStatusType::ATTACK:
        case EnemyStatusType::DIE:
            SetAnimtorParametar("AttackType", specalIndex);
            break;
        default:
            break;
    }
}

void SoldierEnemyAnimCtrl::SetAnimtorParametar(std::string_view paraName, int parame) {
    if (engine::Animator* anim = Anim()) anim->SetInteger(paraName, parame);
}

void SoldierEnemyAnimCtrl::SetAnimtorParametar(std::string_view paraName, float parame) {
    if (engine::Animator* anim = Anim()) anim->SetFloat(paraName, parame);
}

void SoldierEnemyAnimCtrl::SetAnimtorParametar(std::string_view paraName, bool parame) {
    if (engine::Animator* anim = Anim()) anim->SetBool(paraName, parame);
}

void SoldierEnemyAnimCtrl::SetAnimtorParametar(std::string_view paraName) {
    if (engine::Animator* anim = Anim()) anim->SetTrigger(paraName);
}

void SoldierEnemyAnimCtrl::BornInit(BornEnemyGroup* group) {
    bornEnemyGroup = group;
}

void SoldierEnemyAnimCtrl::DesThis() {
    GetWorld().Destroy(&Object());
}

// The road group is called directly, the pavement spawner by message name, so renaming its
// RemoveEnemy would break the link without a compile error. This can run on disable and again on
// destroy.
void SoldierEnemyAnimCtrl::LeaveGroup() {
    if (BornEnemyGroup* group = bornEnemyGroup.Get()) group->RemoveEnemy(&Object());
    if (engine::SceneObject* spawner = bornEnemyGroupT.Get())
        spawner->SendMessage("RemoveEnemy", &Object());
}

void SoldierEnemyAnimCtrl::OnDisable() {
    // Disabling is final: the object is destroyed as well, so it cannot be switched off and
    // reused.
    LeaveGroup();
    GetWorld().Destroy(&Object());
}

void SoldierEnemyAnimCtrl::OnDestroy() {
    LeaveGroup();
}
