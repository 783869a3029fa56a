#pragma once
// The web hero's homing shot: flies to its target or point and bursts there without damage.
// It is deactivated (not destroyed) at the end, 10 s after it starts at the latest.

#include "enemies/projectiles/guided_shot.h"

class BullectSpider : public GuidedShot {
  public:
    /// Seconds until it is deactivated in any case.
    static constexpr float kLifetime = 10.0f;
    /// Distance to its goal at which it bursts.
    static constexpr float kBurstDistance = 3.0f;

    /// Deactivates the shot.
    void Hide();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnCollisionEnter(engine::Collision& collision) override;

    static void Describe(engine::TypeBuilder<BullectSpider>& t);

  private:
    engine::Routine Steer();
    /// Bursts and deactivates the shot `delay` seconds later.
    void BurstThenHide(float delay);
};
