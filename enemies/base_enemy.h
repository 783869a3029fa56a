#pragma once

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/type_builder.h"

namespace engine {
class SceneObject;
}

namespace Modularity {

/// The base of every live enemy controller: health, the floating HP bar and what a kill pays.
class BaseEnemy : public engine::Component {
  public:
    int HP = 10;                                 ///< current health
    engine::Handle<engine::SceneObject> hpCube;  ///< the HP bar; its first child is the fill
    int cirValue = 1;                            ///< crime value paid on death
    int expValue = 1;                            ///< experience paid on death

    /// Takes `damage` HP off.
    virtual void BeAttack(int damage) = 0;
    /// Dies: pays the kill and goes.
    virtual void Die() = 0;

    template <class D>
    static void Describe(engine::TypeBuilder<D>& t) {
        t.Field("HP", &BaseEnemy::HP)
            .Field("hpCube", &BaseEnemy::hpCube)
            .Field("cirValue", &BaseEnemy::cirValue)
            .Field("expValue", &BaseEnemy::expValue);
    }
};

}  // namespace Modularity

/// What a ground enemy's movement driver calls every tick to let it attack; the soldier, the
/// armoured car and the tank each answer it in their own way.
class GroundAttacker {
  public:
    /// Attacks the hero if the controller's own rules allow; `speed` is the driver's gait.
    virtual void FitPlayer(float speed) = 0;

  protected:
    ~GroundAttacker() = default;
};
