/*
 * Flies the hero's energy ball from its muzzle flash to a single burst. A collision either turns
 * the sphere into a trigger, when the other object is on the pass layer, or bursts the ball;
 * leaving an object of that layer makes the sphere solid again. burst_ is set at the start of the
 * burst and makes both physics callbacks return early from then on. The flash, the hit effect and
 * the detached children outlive the ball and are removed on timers taken from their particle
 * systems.
 */
#include "heroes/projectile_mover_player.h"

#include <algorithm>

#include <fmt/format.h>
#include <glm/gtc/constants.hpp>

#include "platform/engine/log.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/components/particle_system.h"

namespace {

// How long an effect without a particle system of its own is kept.
constexpr float kFallbackEffectSeconds = 2.0f;

// The particle system that times an effect: its own, or else its first child's.
engine::ParticleSystem* TimingParticles(engine::SceneObject& effect) {
    if (auto* own = effect.GetComponent<engine::ParticleSystem>()) return own;
    engine::Transform* first = effect.Transform().Child(0);
    return first ? first->Object().GetComponent<engine::ParticleSystem>() : nullptr;
}

// Destroys a spawned effect once its particle cycle has run.
void DestroyAfterItsParticles(engine::SceneObject& effect) {
    // Stays in force only when neither the effect nor its first child has a particle system; the
    // effect is then reported but still removed.
    float seconds = kFallbackEffectSeconds;
    if (engine::ParticleSystem* particles = TimingParticles(effect)) {
        seconds = particles->Duration();
    } else {
        effect.GetWorld().ReportContent(
            fmt::format("effect \"{}\" has no particle system to time it; it goes after {} s",
                        effect.Name(), kFallbackEffectSeconds),
            false);
    }
    effect.GetWorld().Destroy(&effect, seconds);
}

// A child left behind stops emitting and goes once its last particles have faded.
void LetGo(engine::SceneObject& child) {
    // Must leave the ball's hierarchy first, because the ball is destroyed at the end of the same
    // burst.
    child.Transform().SetParent(nullptr);
    std::vector<engine::ParticleSystem*> emitters;
    child.GetComponentsInChildren(emitters);
    float longest = 0.0f;
    for (engine::ParticleSystem* emitter : emitters) {
        emitter->Stop();
        // The slowest emitter decides: with y values of 0.5, 2 and 1.2 the child is kept for 2
        // seconds.
        longest = std::max(longest, emitter->startLifetime.y);
    }
    if (!emitters.empty()) child.GetWorld().Destroy(&child, longest);
}

}  // namespace

void ProjectileMoverPlayer::Describe(engine::TypeBuilder<ProjectileMoverPlayer>& t) {
    t.Name("ProjectileMoverPlayer")
        .Field("hitOffset", &ProjectileMoverPlayer::hitOffset)
        .Field("UseFirePointRotation", &ProjectileMoverPlayer::UseFirePointRotation)
        .Field("rotationOffset", &ProjectileMoverPlayer::rotationOffset)
        .Field("hit", &ProjectileMoverPlayer::hit)
        .Field("flash", &ProjectileMoverPlayer::flash)
        .Field("leightStorm", &ProjectileMoverPlayer::leightStorm)
        .Field("rb", &ProjectileMoverPlayer::rb)
        .Field("Detached", &ProjectileMoverPlayer::Detached)
        .Field("isLisght", &ProjectileMoverPlayer::isLisght);
}

void ProjectileMoverPlayer::Start() {
    // Taken before the early return, so a ball without a flash has its body too.
    rb = GetComponent<engine::Rigidbody>();
    if (flash.Empty()) return;
    engine::Transform& self = Transform();
    // Created without a parent, so the flash stays at the muzzle while the ball flies on.
    if (engine::SceneObject* flashCopy =
            GetWorld().Instantiate(flash, self.Position(), engine::LookRotation(self.Forward()))) {
        DestroyAfterItsParticles(*flashCopy);
    }
}

void ProjectileMoverPlayer::OnCollisionEnter(engine::Collision& collision) {
    // A ball that has burst may still get contacts until its removal takes effect; without this
    // test a second one would repeat the effects.
    if (burst_ || !collision.object) return;
    if (collision.object->Layer() == kPassLayer) {
        PassThrough();
        return;
    }
    Burst(collision);
}

void ProjectileMoverPlayer::OnTriggerExit(engine::Collider& other) {
    // Only leaving an object on the pass layer ends the ghost state; leaving anything else while
    // inside a wall keeps the sphere a trigger.
    if (burst_ || other.Object().Layer() != kPassLayer) return;
    if (auto* sphere = GetComponent<engine::SphereCollider>()) sphere->SetTrigger(false);
}

void ProjectileMoverPlayer::PassThrough() {
    if (auto* sphere = GetComponent<engine::SphereCollider>()) sphere->SetTrigger(true);
}

void ProjectileMoverPlayer::Burst(const engine::Collision& collision) {
    burst_ = true;
    // Out of the physics at once: later steps of this frame see nothing of it.
    if (auto* sphere = GetComponent<engine::SphereCollider>()) sphere->SetEnabled(false);
    // The tag only decides whether this line is logged; the burst is the same for every object
    // hit.
    if (collision.object->CompareTag("Enemy")) engine::Log::Info("Attack");

    engine::Transform& self = Transform();
    // Stand in when the collision carries no contact points: a ball flying along (0, 0, 1) then
    // bursts at its own position with the normal (0, 0, -1).
    glm::vec3 point = self.Position();
    glm::vec3 normal = -self.Forward();
    if (collision.contactCount > 0) {
        point = collision.contacts[0].point;
        normal = collision.contacts[0].normal;
    }
    if (isLisght) {
        if (!leightStorm.Empty()) {
            // The quaternion is given w first, so this is no rotation: the storm stands upright
            // whatever the flight direction.
            if (engine::SceneObject* storm =
                    GetWorld().Instantiate(leightStorm, self.Position(), glm::quat(1, 0, 0, 0))) {
                GetWorld().Destroy(storm, kStormSeconds);
            }
        }
        isLisght = false;
    }
    PlaceHit(point, normal);
    // Has to run before the ball is destroyed below. Handles that are empty or whose object is
    // already being destroyed are skipped.
    for (const auto& child : Detached) {
        if (engine::SceneObject* object = child.Get(); object && !object->IsDestroyPending()) {
            LetGo(*object);
        }
    }
    GetWorld().Destroy(&Object());
}

// The rotation is chosen in order: back along the flight, then the fixed Euler angles if not zero,
// then along the surface normal. The offset moves the effect out of the surface: point (0, 0, 5),
// normal (0, 0, -1) and hitOffset 0.5 place it at (0, 0, 4.5).
void ProjectileMoverPlayer::PlaceHit(const glm::vec3& point, const glm::vec3& normal) {
    if (hit.Empty()) return;
    glm::quat rotation;
    if (UseFirePointRotation) {
        // Multiplied on the right, the half turn is about the ball's own Y axis, so it also
        // reverses a tilted flight.
        rotation = Transform().Rotation() * glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0));
    } else if (rotationOffset != glm::vec3(0.0f)) {
        rotation = engine::EulerToQuat(rotationOffset);
    } else {
        rotation = engine::LookRotation(normal);
    }
    if (engine::SceneObject* effect =
            GetWorld().Instantiate(hit, point + normal * hitOffset, rotation)) {
        DestroyAfterItsParticles(*effect);
    }
}
