/*
 * Steers a rocket to its target until a trigger contact detonates it. The component sits below the
 * physics body, so movement, colliders, meshes and lifetime are handled through Body(), while the
 * exhaust and explosion are its own children. Once detonated_ is set, steering and further
 * contacts are ignored, and the hidden rocket stays until the removal scheduled in Start.
 */
#include "enemies/projectiles/rocket_moce.h"

#include "core/audio_manager.h"
#include "enemies/projectiles/projectile_fx.h"
#include "platform/engine/type_builder.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

void RocketMoce::Describe(engine::TypeBuilder<RocketMoce>& t) {
    t.Name("RocketMoce");
    t.Field("flloow", &RocketMoce::flloow)
        .Field("isPlayer", &RocketMoce::isPlayer)
        .Field("expor", &RocketMoce::expor);
    t.Method("Detonate", &RocketMoce::Detonate).Method("Blast", &RocketMoce::Blast);
}

// Falls back to its own object when there is no parent, so callers always get a valid reference.
engine::SceneObject& RocketMoce::Body() const {
    engine::Transform* parent = Transform().Parent();
    return parent ? parent->Object() : Object();
}

void RocketMoce::Start() {
    body_ = Body().GetComponent<engine::Rigidbody>();
    if (!body_) Projectiles::ReportMissing(*this, "its parent has no Rigidbody to fly with");
    GetWorld().Destroy(&Body(), kLifetime);
}

void RocketMoce::Update() {
    if (detonated_) return;
    homing_.Step(Body(), body_, flloow, engine::Time::DeltaTime());
}

// Enemies and cars get the blast as well as the explosion, and cars are also sent 10 damage.
// Ground, buildings and, for a rocket that is not the hero's, the player only trigger the
// explosion.
void RocketMoce::OnTriggerEnter(engine::Collider& other) {
    if (detonated_) return;
    BaseMonoManager::AudioManager::Instance()->AudioPlayerEffect(SoundType::飞弹爆炸);
    if (other.CompareTag("Enemy")) {
        Detonate();
        Blast();
    } else if (other.CompareTag("Car")) {
        Detonate();
        Blast();
        other.SendMessage("BeAttack", 10);
    } else if (other.CompareTag("Ground") || other.CompareTag("Building") ||
               (other.CompareTag("Player") && !isPlayer)) {
        Detonate();
    }
}

void RocketMoce::Detonate() {
    if (detonated_) return;
    detonated_ = true;
    flloow = nullptr;
    Projectiles::Stop(body_);
    engine::Transform& self = Transform();
    if (engine::Transform* explosion = self.Child(1)) {
        engine::SceneObject& effect = explosion->Object();
        effect.SetActive(true);
        explosion->LookAt(glm::vec3(0, 1, 0));
        // Detached before the colliders and meshes under Body() are switched off, otherwise the
        // explosion would be hidden with the rocket.
        explosion->SetParent(nullptr);
    }
    Projectiles::SetChildActive(Object(), 0, false);
    Projectiles::DisableColliders(Body());
    Projectiles::ShowMeshes(Body(), false);
}

void RocketMoce::Blast() {
    engine::SceneObject* blast =
        Projectiles::Spawn(expor, Transform().Position(), glm::quat(1, 0, 0, 0));
    if (!blast) return;
    // Growth ends at 0.1 s and removal comes at 0.15 s, so full size shows for about 0.05 s; a
    // local scale of 2 ends at 6.
    engine::Tween::Scale(*blast, blast->Transform().LocalScale() * 3.0f, 0.1f);
    blast->SetActive(true);
    GetWorld().Destroy(blast, 0.15f);
}
