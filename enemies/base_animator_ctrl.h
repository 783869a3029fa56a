#pragma once

#include "enemies/enemy_status_type.h"
#include "platform/anim/animator.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"

/// The base of the enemies' animator drivers: turns an enemy state into animator parameters.
class BaseAnimatorCtrl : public engine::Component {
  public:
    engine::Handle<engine::Animator> m_animtor;               ///< the enemy's animator
    EnemyStatusType enemyStatusType = EnemyStatusType::IDLE;  ///< the state set last

    /// Fetches the animator (on the object, else the first one below it).
    void Awake() override {
        m_animtor = GetComponent<engine::Animator>();
        if (!m_animtor) m_animtor = GetComponentInChildren<engine::Animator>(true);
    }
    /// Shows `state`; `specalIndex` picks the variant (the attack or death animation).
    virtual void ChangeAnimator(EnemyStatusType state, int specalIndex) = 0;
};
