/*
 * Steers a shot to its goal and bursts it there. Start launches Steer for the flight and a timer
 * that ends the shot in any case; Update checks the distance to the goal, and contacts can burst
 * it too. Both ways go through BurstThenHide.
 */
#include "enemies/projectiles/bullect_spider.h"

#include "platform/engine/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

void BullectSpider::Describe(engine::TypeBuilder<BullectSpider>& t) {
    t.Name("BullectSpider");
    t.Base<GuidedShot>();
    t.Method("Hide", &BullectSpider::Hide);
}

void BullectSpider::Awake() {
    FetchParts();
    if (collider_) collider_->SetEnabled(false);
}

void BullectSpider::Start() {
    Invoke("Hide", kLifetime);
    StartRoutine(Steer());
}

engine::Routine BullectSpider::Steer() {
    co_await engine::Wait(0.2f);
    glm::vec3 goal;
    // Turns again every 0.1 s for 0.5 s, so that a moving target is followed before the pushes
    // begin.
    for (int i = 0; i < 5; ++i) {
        if (Goal(goal)) TurnTo(goal, 0.2f);
        co_await engine::Wait(0.1f);
    }
    for (int i = 0; i < 10; ++i) {
        if (Goal(goal) && body_) {
            Transform().LookAt(goal);
            body_->AddForce(Transform().Forward() * 100.0f);
        }
        co_await engine::Wait(0.01f);
    }
}

void BullectSpider::Update() {
    if (burst_) return;
    glm::vec3 goal;
    if (!Goal(goal)) return;
    if (glm::distance(Transform().Position(), goal) <= kBurstDistance) BurstThenHide(0.75f);
}

void BullectSpider::BurstThenHide(float delay) {
    // The first cause decides the delay: 0.75 s at the goal, 1.75 s on a contact. Later ones
    // change nothing.
    if (burst_) return;
    Explode();
    Invoke("Hide", delay);
}

void BullectSpider::Hide() {
    Object().SetActive(false);
}

void BullectSpider::OnTriggerEnter(engine::Collider& other) {
    if (other.CompareTag("Enempty") || other.CompareTag("Ground")) BurstThenHide(1.75f);
}

void BullectSpider::OnTriggerExit(engine::Collider& other) {
    if (collider_ && other.CompareTag("Player")) collider_->SetTrigger(false);
}

void BullectSpider::OnCollisionEnter(engine::Collision& collision) {
    if (collision.object && collision.object->CompareTag("Player") && collider_) {
        collider_->SetTrigger(true);
    }
    BurstThenHide(1.75f);
}
