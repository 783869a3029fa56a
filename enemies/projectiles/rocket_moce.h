#pragma once
// The hero's homing rocket. Sits on a child of the rocket's body; its own child 0 is the
// exhaust and child 1 the explosion shown where it detonates. Lives 10 s.

#include "enemies/projectiles/homing_push.h"
#include "platform/engine/component.h"
#include "platform/engine/world.h"

namespace engine {
template <class T>
class TypeBuilder;
class Rigidbody;
}  // namespace engine

class RocketMoce : public engine::Component {
  public:
    engine::Handle<engine::SceneObject> flloow;  ///< the homing target (dropped within 5 units)
    bool isPlayer = true;                        ///< the hero's rocket (the hero is spared)
    engine::TemplateRef expor;                   ///< the blast created against enemies and cars

    /// Seconds a rocket lives at most.
    static constexpr float kLifetime = 10.0f;

    /// Stops the rocket where it is and shows its explosion (child 1) in the scene.
    void Detonate();
    /// Creates the blast at the rocket, swelling to 3 × in 0.1 s and gone 0.15 s later.
    void Blast();
    /// True once detonated.
    bool Detonated() const { return detonated_; }

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

    static void Describe(engine::TypeBuilder<RocketMoce>& t);

  private:
    engine::SceneObject& Body() const;

    engine::Rigidbody* body_ = nullptr;
    Projectiles::HomingPush homing_;
    bool detonated_ = false;
};
