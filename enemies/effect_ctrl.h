#pragma once

#include "platform/engine/component.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

/// The area damage of a blast: whatever enters its trigger volume is hit by its tag. Enemies
/// and vehicles take idamage, cars twice that, breakable buildings a "Broken". A volume without
/// a body gets a kinematic one, so that it meets still colliders (the buildings) too.
class EffectCtrl : public engine::Component {
  public:
    int idamage = 50;  ///< damage to an enemy or a vehicle (a car takes twice this)

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;

    static void Describe(engine::TypeBuilder<EffectCtrl>& t);
};
