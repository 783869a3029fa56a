/*
 * Flies a homing missile from launch to explosion, and ends a plain round on contact. OnEnable
 * starts Steer, which gives the missile its turns and pushes, while FixedUpdate and the contact
 * handlers watch for its end. Reaching the goal plays the missile's own burst and removes it a
 * little later; a hit goes through Finish and removes it at once. burst_ marks the end on both
 * ways, so later contacts and distance checks do nothing.
 */
#include "enemies/projectiles/bullect_icon.h"

#include <array>
#include <string_view>

#include "enemies/projectiles/projectile_fx.h"
#include "platform/engine/log.h"
#include "platform/engine/type_builder.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace {

// What missiles and plain rounds react to.
constexpr std::array<std::string_view, 7> kHitTags = {
    "Enempty", "EnemptyPaoKou", "NPC", "Boos", "Ground", "BuildingCanDestory", "Enemy"};

bool IsHitTag(const engine::SceneObject& object) {
    for (std::string_view tag : kHitTags) {
        if (object.CompareTag(tag)) return true;
    }
    return false;
}

// Counts the hero's own rounds as the hero, so a missile does not end on them.
bool IsHero(const engine::SceneObject& object) {
    return object.CompareTag("Player") || object.CompareTag("PlayerBullect");
}

// The boss is one named object, wherever the hit landed on it.
void HitBoss(engine::World& world, int damage) {
    if (engine::SceneObject* boss = world.Find("Boos")) boss->SendMessage("BeAttack", damage);
}

}  // namespace

void BullectIcon::Describe(engine::TypeBuilder<BullectIcon>& t) {
    t.Name("BullectIcon");
    t.Base<GuidedShot>().Field("boomTeXiao", &BullectIcon::boomTeXiao);
    t.Method("Removal", &BullectIcon::Removal);
}

void BullectIcon::Awake() {
    FetchParts();
    // Starts as a trigger so that it can pass through the hero's collider without a bump;
    // OnTriggerExit makes it solid once it has left the hero.
    if (collider_) collider_->SetTrigger(true);
}

void BullectIcon::OnEnable() {
    ShowBody(true);
    Invoke("Removal", kLifetime);
    StartRoutine(Steer());
}

engine::Routine BullectIcon::Steer() {
    co_await engine::Wait(0.55f);
    glm::vec3 goal;
    // Unset means that no target was given, so the shot goes to targetPos. A target that was given
    // and is gone stays in this branch, where Goal fails and no push is made.
    if (!target.IsUnset()) {
        if (Goal(goal)) {
            for (int i = 0; i < 5; ++i) TurnTo(goal, 0.2f);
        }
        for (int i = 0; i < 10; ++i) {
            if (Goal(goal) && body_) {
                const glm::vec3 here = Transform().Position();
                Transform().LookAt(goal);
                // Steer along the way to the target (a push by the sum of the two positions
                // would send it off anywhere).
                body_->AddForceAtPosition(goal - here, here, engine::ForceMode::Impulse);
            }
            co_await engine::Wait(0.01f);
        }
    } else {
        // A fixed point needs one turn only; the five waits add up to 0.5 s, so the 0.2 s turn is
        // over before the first push.
        TurnTo(targetPos, 0.2f);
        for (int i = 0; i < 5; ++i) co_await engine::Wait(0.1f);
        for (int i = 0; i < 10; ++i) {
            if (body_) {
                Transform().LookAt(targetPos);
                body_->AddForce(Transform().Forward() * 100.0f);
            }
            co_await engine::Wait(0.01f);
        }
    }
}

void BullectIcon::FixedUpdate() {
    if (burst_) return;
    glm::vec3 goal;
    if (!Goal(goal)) return;
    if (glm::distance(Transform().Position(), goal) > kBurstDistance) return;
    Explode();
    // Gives the burst switched on by Explode 0.75 s to show. The lifetime timer from OnEnable may
    // still be pending; Removal copes with a second call.
    Invoke("Removal", 0.75f);
}

void BullectIcon::OnTriggerEnter(engine::Collider& other) {
    engine::SceneObject& hit = other.Object();
    if (burst_ || IsHero(hit) || !IsHitTag(hit)) return;
    engine::Log::Info("导弹");
    // Tags that match neither branch, such as "Ground", still end the missile below but get no
    // damage message.
    if (hit.CompareTag("Boos")) {
        HitBoss(GetWorld(), kDamage);
    } else if (hit.CompareTag("NPC") || hit.CompareTag("BuildingCanDestory") ||
               hit.CompareTag("EnemptyPaoKou")) {
        hit.SendMessage("BeAttack", kDamage);
    }
    Finish();
}

void BullectIcon::OnTriggerExit(engine::Collider& other) {
    if (!burst_ && collider_ && IsHero(other.Object())) collider_->SetTrigger(false);
}

void BullectIcon::OnCollisionEnter(engine::Collision& collision) {
    if (burst_ || !collision.object) return;
    engine::Log::Info("{}", collision.object->Tag());
    if (IsHero(*collision.object)) {
        if (collider_) collider_->SetTrigger(true);  // passes through the hero
        return;
    }
    Finish();
}

void BullectIcon::Finish() {
    burst_ = true;
    ShowBody(false);
    Projectiles::StopAndRemove(body_);
    body_ = nullptr;
    if (collider_) collider_->SetEnabled(false);
    Removal();
}

void BullectIcon::Removal() {
    // Several paths lead here: the lifetime timer, the delay after a burst, and Finish. The check
    // keeps a later call from leaving a second explosion.
    if (Object().IsDestroyPending()) return;
    burst_ = true;
    const glm::vec3 here = Transform().Position();
    Object().SetActive(false);
    Projectiles::Spawn(boomTeXiao, here, glm::quat(1, 0, 0, 0));
    GetWorld().Destroy(&Object());
}

void BullectIcon_PuTong::Describe(engine::TypeBuilder<BullectIcon_PuTong>& t) {
    t.Name("BullectIcon_PuTong");
}

void BullectIcon_PuTong::OnCollisionEnter(engine::Collision& collision) {
    if (Object().IsDestroyPending() || !collision.object) return;
    engine::SceneObject& hit = *collision.object;
    engine::Log::Info("RTT{}", hit.Name());
    if (IsHitTag(hit)) {
        if (hit.CompareTag("Boos")) {
            HitBoss(GetWorld(), 2);
        } else if (hit.CompareTag("NPC") || hit.CompareTag("BuildingCanDestory")) {
            hit.SendMessage("BeAttack");
        } else if (hit.CompareTag("EnemptyPaoKou")) {
            hit.SendMessage("BeAttack", 1);
        }
        Projectiles::SetChildActive(Object(), 2, false);
        // The burst is left in the scene for a moment: it would go with the round otherwise.
        if (engine::Transform* burst = Transform().Child(0)) {
            burst->Object().SetActive(true);
            burst->SetParent(nullptr);
            GetWorld().Destroy(&burst->Object(), 1.0f);
        }
        GetWorld().Destroy(&Object());
        return;
    }
    // An object without a hit tag ends the round with no burst and no message; the two names
    // listed here do not stop it.
    if (hit.Name() != "Player" && hit.Name() != "Bip001") GetWorld().Destroy(&Object());
}
