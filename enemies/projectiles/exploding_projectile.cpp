/*
 * Flies a round by physics and finds its hits in two ways: a ray over the path of each physics
 * step, and collision events. FixedUpdate first thrusts and turns the round, then sweeps from
 * previousPosition to the current position and keeps the latter for the next step. A hit that
 * counts leaves the impact effect and then stops a missile, destroys a plain round, or leaves a
 * timed one to Update, which explodes it when its time is up. Start must run first, as it fetches
 * the body and sets the origin of the first sweep.
 */
#include "enemies/projectiles/exploding_projectile.h"

#include "core/game_manager.h"
#include "enemies/projectiles/projectile_fx.h"
#include "platform/engine/type_builder.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

void ExplodingProjectile::Describe(engine::TypeBuilder<ExplodingProjectile>& t) {
    t.Name("ExplodingProjectile");
    t.Field("impactPrefab", &ExplodingProjectile::impactPrefab)
        .Field("explosionPrefab", &ExplodingProjectile::explosionPrefab)
        .Field("thrust", &ExplodingProjectile::thrust)
        .Field("particleKillGroup", &ExplodingProjectile::particleKillGroup)
        .Field("LookRotation", &ExplodingProjectile::LookRotation)
        .Field("Missile", &ExplodingProjectile::Missile)
        .Field("missileTarget", &ExplodingProjectile::missileTarget)
        .Field("projectileSpeed", &ExplodingProjectile::projectileSpeed)
        .Field("projectileSpeedMultiplier", &ExplodingProjectile::projectileSpeedMultiplier)
        .Range(0, 1)
        .Field("ignorePrevRotation", &ExplodingProjectile::ignorePrevRotation)
        .Field("explodeOnTimer", &ExplodingProjectile::explodeOnTimer)
        .Field("explosionTimer", &ExplodingProjectile::explosionTimer)
        .Field("timer", &ExplodingProjectile::timer)
        .Field("previousPosition", &ExplodingProjectile::previousPosition)
        .Field("isPlayer", &ExplodingProjectile::isPlayer)
        .Field("fitPower", &ExplodingProjectile::fitPower)
        .Field("fitIndex", &ExplodingProjectile::fitIndex);
}

void ExplodingProjectile::Start() {
    body_ = GetComponent<engine::Rigidbody>();
    collider_ = GetComponent<engine::Collider>();
    if (Missile) missileTarget = GetWorld().FindWithTag("Target");
    previousPosition = Transform().Position();
    hits_.reserve(8);
    GetWorld().Destroy(&Object(), kLifetime);
}

void ExplodingProjectile::Update() {
    timer += engine::Time::DeltaTime();
    // The pending check keeps a round already destroyed by a hit from exploding as well.
    if (explodeOnTimer && timer >= explosionTimer && !Object().IsDestroyPending()) {
        Projectiles::Spawn(explosionPrefab, Transform().Position(), glm::quat(1, 0, 0, 0));
        GetWorld().Destroy(&Object());
    }
}

void ExplodingProjectile::FixedUpdate() {
    if (stopped_ || Object().IsDestroyPending()) return;
    engine::Transform& self = Transform();
    if (Missile && body_) {
        if (engine::SceneObject* target = missileTarget.Get()) {
            // Compounds on each physics step that has a target: from 100 with a multiplier of 0.1
            // the thrust becomes 110, then 121.
            projectileSpeed += projectileSpeed * projectileSpeedMultiplier;
            self.LookAt(target->Transform());
            body_->AddForce(self.Forward() * projectileSpeed);
        }
    }
    if (LookRotation && body_ && timer >= 0.05f) {
        const glm::vec3 velocity = body_->Velocity();
        // A body almost at rest has no direction to face, so its rotation is kept.
        if (glm::dot(velocity, velocity) > 1e-8f) self.SetRotation(engine::LookRotation(velocity));
    }
    const glm::vec3 here = self.Position();
    Sweep(previousPosition, here);
    previousPosition = here;
}

bool ExplodingProjectile::IsOwn(const engine::Collider* collider) const {
    return collider && collider->Object().Transform().IsChildOf(Transform());
}

void ExplodingProjectile::Sweep(const glm::vec3& from, const glm::vec3& to) {
    const glm::vec3 path = to - from;
    const float length = glm::length(path);
    // Without movement the ray would have no direction.
    if (length <= 1e-6f) return;
    // Trigger volumes (pick-ups, blast areas, other rounds) are not surfaces: rounds fly
    // through them.
    engine::PhysicsWorld::Of(GetWorld())
        .RaycastAll(from, path, hits_, length, engine::LayerMask::kEverything,
                    engine::QueryTriggers::Ignore);
    for (const engine::RaycastHit& hit : hits_) {
        // The ray can start inside the round itself, so its own colliders and those of its
        // children may be among the hits.
        if (!hit.object || IsOwn(hit.collider)) continue;
        engine::SceneObject& other = *hit.object;
        if (other.CompareTag("FX") || other.Name() == "Road") continue;
        if (other.CompareTag("Enemy") || other.CompareTag("Car")) {
            other.SendMessage("BeAttack", fitPower + 1);
        }
        if (other.CompareTag("Player") && !isPlayer) {
            BaseMonoManager::GameManager::Instance()->HPChange(1);
        }
        // With fitIndex −1 the damage above is done but the round does not burst. The return also
        // ends the sweep of this step, so hits later in the list are left out.
        if (fitIndex == -1 && !other.CompareTag("Ground")) return;  // flies on
        BurstAt(hit);
        return;
    }
}

void ExplodingProjectile::BurstAt(const engine::RaycastHit& hit) {
    // Puts the round back on the surface, as a fast one may already be well past it.
    Transform().SetPosition(hit.point);
    Projectiles::Spawn(impactPrefab, hit.point, Projectiles::FromForwardTo(hit.normal));
    if (Missile) {
        StopMissile();
    } else if (!explodeOnTimer) {
        GetWorld().Destroy(&Object());
    }
}

void ExplodingProjectile::StopMissile() {
    // Stops the thrust, the sweep and the collision handler, because the object itself stays in
    // the scene for a while after the hit.
    stopped_ = true;
    if (collider_) collider_->SetEnabled(false);
    if (engine::SceneObject* group = particleKillGroup.Get()) group->SetActive(false);
    Projectiles::StopAndRemove(body_);
    // The body has been taken away, so the pointer must not be used again.
    body_ = nullptr;
    GetWorld().Destroy(&Object(), 5.0f);
}

void ExplodingProjectile::OnCollisionEnter(engine::Collision& collision) {
    if (stopped_ || Object().IsDestroyPending() || !collision.object) return;
    engine::SceneObject& other = *collision.object;
    if (other.CompareTag("FX")) return;
    const glm::vec3 point =
        collision.contactCount > 0 ? collision.contacts[0].point : Transform().Position();
    // No turn is made when ignorePrevRotation asks for that, or when there is no contact to take a
    // normal from.
    const glm::quat turn = ignorePrevRotation || collision.contactCount == 0
                               ? glm::quat(1, 0, 0, 0)
                               : Projectiles::FromForwardTo(collision.contacts[0].normal);
    Projectiles::Spawn(impactPrefab, point, turn);
    if (Missile) {
        StopMissile();
    } else if (!explodeOnTimer) {
        GetWorld().Destroy(&Object());
    }
    if (other.CompareTag("Enemy") || other.CompareTag("Car")) other.SendMessage("BeAttack");
}
