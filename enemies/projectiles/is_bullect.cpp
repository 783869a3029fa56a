/*
 * Drives a shell to its target and settles the hit that ends it. Update hands the flight to
 * HomingPush; collisions and trigger entries both go to Hit, which deals the damage, decides
 * whether the shell is used up and, if so, destroys it. spent_ then stops both the homing and
 * later hits.
 */
#include "enemies/projectiles/is_bullect.h"

#include "core/game_manager.h"
#include "enemies/projectiles/projectile_fx.h"
#include "platform/engine/type_builder.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

void ISBullect::Describe(engine::TypeBuilder<ISBullect>& t) {
    t.Name("ISBullect");
    t.Field("dimage", &ISBullect::dimage)
        .Field("bulletIndex", &ISBullect::bulletIndex)
        .Field("flloow", &ISBullect::flloow)
        .Field("isPlayer", &ISBullect::isPlayer);
}

void ISBullect::Start() {
    body_ = GetComponent<engine::Rigidbody>();
    if (!body_) Projectiles::ReportMissing(*this, "it has no Rigidbody to fly with");
    GetWorld().Destroy(&Object(), kLifetime);
}

void ISBullect::Update() {
    if (spent_) return;
    homing_.Step(Object(), body_, flloow, engine::Time::DeltaTime());
}

void ISBullect::OnCollisionEnter(engine::Collision& collision) {
    if (collision.object) Hit(*collision.object, false);
}

void ISBullect::OnTriggerEnter(engine::Collider& other) {
    Hit(other.Object(), true);
}

void ISBullect::ShowBurst() {
    if (bulletIndex != 2) return;
    if (engine::SceneObject* burst = Object().FindChild("Fx_怪死亡爆炸")) {
        burst->SetActive(true);
        // Detached first, as a child would be destroyed along with the shell.
        burst->Transform().SetParent(nullptr);
        GetWorld().Destroy(burst, 2.0f);
    }
}

void ISBullect::Hit(engine::SceneObject& other, bool trigger) {
    if (spent_) return;  // already spent in this step
    bool spent = false;
    if (!isPlayer) {
        BaseMonoManager::GameManager::Instance()->HPChange(kHeroDamage);
        spent = true;
    }
    // The hero's own shell flies on through the hero and through objects tagged "Bullects" or
    // "IS"; other contacts use it up.
    if (!other.CompareTag("Player") && !other.CompareTag("Bullects") && !other.CompareTag("IS")) {
        ShowBurst();
        spent = true;
    }
    if (other.CompareTag("Enemy") || other.CompareTag("Car")) {
        other.SendMessage("BeAttack", dimage);
    } else if (other.CompareTag("NPC")) {
        // An NPC gets one message for a trigger entry and another for a solid contact; a breakable
        // building is told of solid contacts only.
        other.SendMessage(trigger ? "BeBullectAttack" : "BeAttack", dimage);
    } else if (other.CompareTag("BuildingCanDestory") && !trigger) {
        other.SendMessage("BeAttack");
    }
    if (!spent) return;
    spent_ = true;
    GetWorld().Destroy(&Object());
}
