#pragma once
// The mech suit's homing shell: chases `flloow` like the rocket, hurts by tag on contact or
// trigger entry, and lives 5 s. A shell that is not the hero's costs the hero 50 HP.

#include "enemies/projectiles/homing_push.h"
#include "platform/engine/component.h"

namespace engine {
template <class T>
class TypeBuilder;
class Rigidbody;
}  // namespace engine

class ISBullect : public engine::Component {
  public:
    int dimage = 0;                              ///< damage to what it hits
    int bulletIndex = 0;                         ///< 2: shows "Fx_怪死亡爆炸" as it goes
    engine::Handle<engine::SceneObject> flloow;  ///< the homing target
    bool isPlayer = true;                        ///< the hero's shell

    /// Seconds a shell lives at most.
    static constexpr float kLifetime = 5.0f;
    /// HP a shell that is not the hero's costs the hero on any contact.
    static constexpr int kHeroDamage = 50;

    void Start() override;
    void Update() override;
    void OnCollisionEnter(engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;

    static void Describe(engine::TypeBuilder<ISBullect>& t);

  private:
    /// What a contact (solid or trigger) does to the shell and to `other`.
    void Hit(engine::SceneObject& other, bool trigger);
    /// Leaves the death burst "Fx_怪死亡爆炸" behind for 2 s when bulletIndex is 2.
    void ShowBurst();

    engine::Rigidbody* body_ = nullptr;
    Projectiles::HomingPush homing_;
    bool spent_ = false;
};
