#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

/// The area damage of a blast: whatever enters its trigger volume is hit by its tag. Enemies
/// and vehicles take idamage, cars twice that, breakable buildings a "Broken". A volume without
/// a body gets a kinematic one, so that it meets still colliders (the buildings) too. Each
/// volume is hit once per blast, however often it enters (a building it shakes enters again).
class EffectCtrl : public engine::Component {
  public:
    int idamage = 50;  ///< damage to an enemy or a vehicle (a car takes twice this)

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;

    static void Describe(engine::TypeBuilder<EffectCtrl>& t);

  private:
    std::vector<engine::Handle<engine::Collider>> hit_;  // volumes this blast has hit
};
