#pragma once
// A round fired by projectileActor. Each physics step it sweeps the path it flew since the
// last step, so that fast rounds cannot pass through thin targets; it hurts by tag, bursts into
// its impact effect, and lives 2 s at most.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/world.h"
#include "platform/physics/physics_types.h"

namespace engine {
template <class T>
class TypeBuilder;
class Collider;
class Rigidbody;
}  // namespace engine

class ExplodingProjectile : public engine::Component {
  public:
    engine::TemplateRef impactPrefab;     ///< created where it hits
    engine::TemplateRef explosionPrefab;  ///< created when its explosion timer runs out
    float thrust = 0.0f;                  ///< kept for designers; not read
    engine::Handle<engine::SceneObject> particleKillGroup;  ///< effect switched off on impact
    bool LookRotation = true;                               ///< keep the nose along the velocity
    bool Missile = false;                               ///< steer toward the object tagged "Target"
    engine::Handle<engine::SceneObject> missileTarget;  ///< what a missile steers to
    float projectileSpeed = 0.0f;                       ///< missile thrust
    float projectileSpeedMultiplier = 0.0f;             ///< growth of the thrust per physics step
    bool ignorePrevRotation = false;   ///< impact effect of a contact without rotation
    bool explodeOnTimer = false;       ///< explode when explosionTimer runs out
    float explosionTimer = 0.0f;       ///< seconds to that explosion
    float timer = 0.0f;                ///< seconds alive
    glm::vec3 previousPosition{0.0f};  ///< where the last sweep ended
    bool isPlayer = false;             ///< the hero's round: the hero is spared
    int fitPower = 0;                  ///< damage base ("BeAttack" fitPower + 1)
    int fitIndex = 0;                  ///< −1: flies through all but "Ground"

    /// Seconds a round lives at most.
    static constexpr float kLifetime = 2.0f;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionEnter(engine::Collision& collision) override;

    static void Describe(engine::TypeBuilder<ExplodingProjectile>& t);

  private:
    /// The ray from the remembered position to the current one: hits by tag, maybe bursts.
    void Sweep(const glm::vec3& from, const glm::vec3& to);
    void BurstAt(const engine::RaycastHit& hit);
    /// A missile's end: no collider, no particles, no motion, gone 5 s later.
    void StopMissile();
    bool IsOwn(const engine::Collider* collider) const;

    engine::Rigidbody* body_ = nullptr;
    engine::Collider* collider_ = nullptr;
    bool stopped_ = false;  // a missile that hit: nothing more to do
    std::vector<engine::RaycastHit> hits_;
};
