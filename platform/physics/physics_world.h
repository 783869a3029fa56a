#pragma once
// The world's physics service: Bullet behind the colliders, bodies and character controllers
// of the scene. Each fixed step it copies hand-moved objects to their bodies, simulates,
// writes dynamic bodies back to their objects and delivers trigger and collision hooks. Bullet
// stays inside platform/physics: this header is all the game sees.

#include "platform/physics/debug_lines.h"
#include "platform/physics/physics_types.h"

#include <memory>
#include <vector>

namespace engine {

class World;
class Collider;
class Rigidbody;
class CharacterController;
class SceneObject;

class PhysicsWorld {
  public:
    /// The world's physics service, made on first use.
    static PhysicsWorld& Of(World& world);
    /// The world's physics service if it exists, else null.
    static PhysicsWorld* Find(World& world);
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // --- settings ---
    /// Gravity in m/s² (default 0, -9.81, 0).
    glm::vec3 Gravity() const;
    void SetGravity(const glm::vec3& gravity);
    /// Whether layers a and b collide (0..31; default: all do).
    bool LayersCollide(int a, int b) const;
    /// Sets one cell of the 32×32 layer matrix (both orders).
    void SetLayersCollide(int a, int b, bool collide);
    /// Makes every layer collide with every other again.
    void ResetLayerMatrix();
    /// Stops (or restarts) collisions between two given colliders.
    void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
    /// True while the two colliders ignore each other.
    bool IsIgnoring(const Collider& a, const Collider& b) const;

    // --- queries (layer mask: LayerMask::kEverything / Only(n) / AllExcept(n)) ---
    /// The first hit along a ray within maxDistance (direction need not be unit length).
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                 float maxDistance = kInfiniteDistance, uint32_t mask = LayerMask::kEverything,
                 QueryTriggers triggers = QueryTriggers::Collide);
    /// Every hit along a ray, nearest first (replaces `hits`).
    size_t RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                      std::vector<RaycastHit>& hits, float maxDistance = kInfiniteDistance,
                      uint32_t mask = LayerMask::kEverything,
                      QueryTriggers triggers = QueryTriggers::Collide);
    /// The first hit of a sphere of `radius` swept along a ray.
    bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                    RaycastHit& hit, float maxDistance = kInfiniteDistance,
                    uint32_t mask = LayerMask::kEverything,
                    QueryTriggers triggers = QueryTriggers::Collide);
    /// Every collider touching a sphere (replaces `out`, each collider once).
    size_t OverlapSphere(const glm::vec3& center, float radius, std::vector<Collider*>& out,
                         uint32_t mask = LayerMask::kEverything,
                         QueryTriggers triggers = QueryTriggers::Collide);

    // --- stepping (normally the PhysicsStep and Contacts phases call these) ---
    /// Copies hand-moved objects to their bodies and simulates `dt` seconds.
    void Simulate(float dt);
    /// Delivers the trigger and collision hooks of the last simulated step.
    void DeliverContacts();
    /// Makes the bodies follow objects moved by hand now (queries and controller moves do this
    /// themselves). Objects marked static are scenery: they are looked at once per step only.
    void SyncTransforms();
    /// Shows each dynamic body `alpha` (0..1) of the way from its pose before the last step to
    /// its pose after it (each frame does this with the clock's fixed-step blend).
    void BlendPoses(float alpha);

    // --- used by the components ---
    void Add(Collider& collider);
    /// Takes a collider out; what it touched gets an exit (and the collider too if asked).
    void Remove(Collider& collider, bool exitForItselfToo = false);
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);
    /// Moves a controller by `motion` with collide-and-slide; returns CollisionFlags.
    int MoveController(CharacterController& controller, const glm::vec3& motion, bool& grounded);

    // --- inspection ---
    /// Number of simulated bodies and static or trigger colliders.
    size_t EntryCount() const;
    /// Number of collider pairs touching after the last step.
    size_t ContactPairCount() const;
    /// Appends lines outlining every collider (green solid, yellow trigger, grey asleep) and
    /// every contact point (red).
    void AppendDebugLines(DebugLines& out) const;

    struct Impl;

  private:
    std::unique_ptr<Impl> impl_;
};

namespace Physics {
/// The current world's Raycast, RaycastAll, SphereCast and OverlapSphere (see PhysicsWorld).
bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
             float maxDistance = kInfiniteDistance, uint32_t mask = LayerMask::kEverything,
             QueryTriggers triggers = QueryTriggers::Collide);
size_t RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                  std::vector<RaycastHit>& hits, float maxDistance = kInfiniteDistance,
                  uint32_t mask = LayerMask::kEverything,
                  QueryTriggers triggers = QueryTriggers::Collide);
bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hit,
                float maxDistance = kInfiniteDistance, uint32_t mask = LayerMask::kEverything,
                QueryTriggers triggers = QueryTriggers::Collide);
size_t OverlapSphere(const glm::vec3& center, float radius, std::vector<Collider*>& out,
                     uint32_t mask = LayerMask::kEverything,
                     QueryTriggers triggers = QueryTriggers::Collide);
/// Stops collisions between two colliders of the current world.
void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
}  // namespace Physics

}  // namespace engine
