#pragma once

#include "enemies/base_enemy.h"
#include "platform/engine/math.h"
#include "platform/engine/routine.h"

/// What soldiers and armoured vehicles share: the floating HP bar (hidden until the first hit,
/// its fill following the health, shrinking away a while after the last hit), the hero they
/// go for and the pay-out of a kill.
class BloodBarEnemy : public Modularity::BaseEnemy {
  public:
    int defaultHp = 0;              ///< full HP (captured when enabled)
    glm::vec3 _bloodScale{0.0f};    ///< the HP bar's authored scale (captured when enabled)
    float _bloodhideTime = 10.0f;   ///< seconds after the last hit before the HP bar hides
    float _bloodInvokeTime = 0.2f;  ///< seconds of the HP bar's grow-in
    float _bloodLoseTime = 0.2f;    ///< seconds of the HP bar's shrink-out
    bool _bloodDoMoving = false;    ///< the shrink-out is running

    template <class D>
    static void Describe(engine::TypeBuilder<D>& t) {
        t.template Base<Modularity::BaseEnemy>();
        t.Field("_bloodhideTime", &BloodBarEnemy::_bloodhideTime)
            .Range(0, 3600)
            .Field("_bloodInvokeTime", &BloodBarEnemy::_bloodInvokeTime)
            .Range(0, 60)
            .Field("_bloodLoseTime", &BloodBarEnemy::_bloodLoseTime)
            .Range(0, 60);
    }

  protected:
    /// Takes the current HP as full health and hides the bar (keeping its authored scale).
    void CaptureBlood();
    /// Shows the bar's fill for the current HP and restarts its hide timer.
    void BloodShow();
    /// The hero the movement driver goes for, else the game state's player; null if neither.
    engine::SceneObject* ChasedHero() const;
    /// The common part of a death: stops the agent, pays expValue and cirValue, counts the
    /// kill and plays the death sound.
    void PayDeath();

  private:
    engine::Routine HideBlood();

    engine::RoutineId hideBlood_;
};
