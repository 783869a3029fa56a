#pragma once
// The homing missile (children: 0 burst, 1 body, 2 trail) and the plain round that hits
// bosses, turrets, NPCs and breakable buildings.

#include "enemies/projectiles/guided_shot.h"
#include "platform/engine/world.h"

class BullectIcon : public GuidedShot {
  public:
    engine::TemplateRef boomTeXiao;  ///< the explosion left where it is removed

    /// Seconds a missile lives at most.
    static constexpr float kLifetime = 10.0f;
    /// Distance to its goal at which it bursts.
    static constexpr float kBurstDistance = 0.5f;
    /// Damage to what it hits.
    static constexpr int kDamage = 3;

    /// Deactivates it, leaves boomTeXiao where it is, and destroys it.
    void Removal();

    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnCollisionEnter(engine::Collision& collision) override;

    static void Describe(engine::TypeBuilder<BullectIcon>& t);

  private:
    engine::Routine Steer();
    /// Hides it, drops its body and collider, and removes it.
    void Finish();
};

class BullectIcon_PuTong : public engine::Component {
  public:
    void OnCollisionEnter(engine::Collision& collision) override;
    static void Describe(engine::TypeBuilder<BullectIcon_PuTong>& t);
};
