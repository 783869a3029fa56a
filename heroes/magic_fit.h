#pragma once
// The damage volume of skill effects: what stays inside it is hurt every third physics step.

#include "platform/engine/component.h"
#include "platform/engine/type_builder.h"

/// A trigger volume that counts the physics steps enemies and cars stay inside it.
class MagicFit : public engine::Component {
  public:
    /// Damage sent each time the count passes kStepsPerHit.
    static constexpr int kDamage = 20;
    /// Counted steps that make one hit.
    static constexpr float kStepsPerHit = 2.0f;

    /// Steps counted since the last hit, shared by every collider inside.
    float attack = 0.0f;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    static void Describe(engine::TypeBuilder<MagicFit>& t);

  private:
    void Count(engine::Collider& other);
};
