#pragma once
// The hero's damage receivers. PlayerEvent takes the "BeAttack" message sent to the hero;
// BaseMonoManager::Player::PlayerEvent, on the HUD-driven heroes, dresses the hero in the
// chosen skin and runs the per-frame aim (flying hero) and invincibility aura (brute).

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/type_builder.h"

/// Turns "BeAttack" on the hero into damage through GameManager.HPChange.
class PlayerEvent : public engine::Component {
  public:
    /// Damage (positive) or healing (negative) by object message.
    void BeAttack(int amount);
    /// A collapsible building entering the hero's trigger is passed on to its parent as the
    /// message "TriggerEnter".
    void OnTriggerEnter(engine::Collider& other) override;

    static void Describe(engine::TypeBuilder<PlayerEvent>& t);
};

namespace engine {
class Animator;
}  // namespace engine

namespace BaseMonoManager::Player {

/// The skin, aim and aura of the HUD-driven heroes (on the hero's root).
class PlayerEvent : public engine::Component {
  public:
    /// Reach of the brute's invincibility aura against enemies, in units.
    static constexpr float kEnemyReach = 2.0f;
    /// Its reach against cars.
    static constexpr float kCarReach = 3.0f;
    /// What the aura deals: enough to destroy what it touches.
    static constexpr int kAuraDamage = 10000;

    void Awake() override;
    void Start() override;
    void Update() override;
    static void Describe(engine::TypeBuilder<PlayerEvent>& t);

  private:
    // Dresses the first skinned mesh under the first child in the worn skin and unlocks the
    // brute skill of the same index.
    void ApplySkin();
    // Sends the aura's damage to every object with `tag` within `reach`.
    void HitAround(const char* tag, float reach);
    // Aims at the locked target, or stops aiming.
    void Aim();

    engine::Handle<engine::Animator> heroAnim_;  // the first animator among the children
    std::vector<engine::SceneObject*> found_;    // reused every frame
};

}  // namespace BaseMonoManager::Player
