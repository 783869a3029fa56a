#pragma once
// Inside the physics service: the Bullet world and what each collider or body became in it.
// Only platform/physics includes this header.

#include "platform/engine/handle.h"
#include "platform/physics/physics_world.h"

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

namespace engine {

class World;

namespace detail {

enum class EntryKind : uint8_t {
    Static,      ///< a solid collider without a body
    Trigger,     ///< a trigger collider (follows its object)
    Dynamic,     ///< a simulated body with its solid colliders
    Kinematic,   ///< a body that follows its object
    Controller,  ///< a character controller's capsule
};

/// One Bullet collision object and what it stands for.
struct PhysicsEntry {
    EntryKind kind = EntryKind::Static;
    SceneObject* object = nullptr;
    Rigidbody* body = nullptr;         ///< Dynamic and Kinematic
    std::vector<Collider*> colliders;  ///< the body's solid ones (compound child order), or one
    bool onBody = false;  ///< a trigger on an object with a body or a controller (moves)
    std::unique_ptr<btCollisionObject> co;                  ///< a btRigidBody for bodies
    std::vector<std::unique_ptr<btCollisionShape>> shapes;  ///< owned; the root one last
    std::vector<btScalar> meshVertices;                     ///< a mesh collider's scaled vertices
    std::vector<int> meshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> meshData;
    uint64_t seenVersion = 0;  ///< the object's pose version when last synced or written
    btTransform previousPose = btTransform::getIdentity();  ///< before the last step (blending)
    glm::vec3 builtScale{1.0f};
    size_t index = 0;  ///< in Impl::entries
    // Dynamic bodies: the last finite state, restored when the simulation blows up.
    btTransform goodTransform = btTransform::getIdentity();
    btVector3 goodVelocity{0, 0, 0}, goodAngular{0, 0, 0};
    bool badReported = false;
    // Velocities before the last step (what a collision's relative velocity is made of).
    btVector3 preStepVelocity{0, 0, 0}, preStepAngular{0, 0, 0};
    // The body settings last given to Bullet.
    float appliedMass = -1, appliedDrag = -1, appliedAngularDrag = -1, appliedStep = -1;
    int appliedConstraints = -1;
    int appliedGravity = -1;  // -1 unknown, 0 off, 1 on

    btRigidBody* RigidBody() const { return static_cast<btRigidBody*>(co.get()); }
    bool IsBody() const { return kind == EntryKind::Dynamic || kind == EntryKind::Kinematic; }
    /// Moves through the world by itself or with its object (not a static collider).
    bool Moves() const {
        return kind != EntryKind::Static && (kind != EntryKind::Trigger || onBody);
    }
    bool IsTrigger() const { return kind == EntryKind::Trigger; }
    /// The collider that a compound child index stands for.
    Collider* ColliderAt(int child) const {
        if (colliders.empty()) return nullptr;
        return child >= 0 && size_t(child) < colliders.size() ? colliders[size_t(child)]
                                                              : colliders.front();
    }
};

/// Two touching colliders, ordered by their handle slots.
struct ContactPair {
    uint64_t key = 0;
    Handle<Collider> a, b;
    bool trigger = false;
    bool announced = false;  ///< its enter was delivered
    bool dead = false;       ///< one side left; nothing more is delivered
    Collision forA;          ///< what a's hooks see (b's side)
};

enum class ContactEventKind : uint8_t { Enter, Stay, Exit };

struct ContactEvent {
    ContactEventKind kind;
    size_t pair;      ///< in Impl::pairs (Enter, Stay)
    ContactPair old;  ///< Exit: the pair as it was
};

class FilteringDispatcher;

}  // namespace detail

struct PhysicsWorld::Impl {
    explicit Impl(World& w);
    ~Impl();

    World& world;
    btDefaultCollisionConfiguration config;
    std::unique_ptr<detail::FilteringDispatcher> dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics;
    int stepCallback = -1, contactsCallback = -1, blendCallback = -1;

    std::vector<std::unique_ptr<detail::PhysicsEntry>> entries;
    std::vector<detail::PhysicsEntry*> dynamicEntries;  // rebuilt with the entries
    bool dynamicListStale = false;
    uint32_t layerMatrix[32];
    std::unordered_set<uint64_t> ignoredPairs;  // slot pairs of colliders

    std::vector<detail::ContactPair> pairs;      // touching after the last step
    std::vector<detail::ContactPair> nextPairs;  // reused while gathering
    std::vector<detail::ContactEvent> events;    // of the last step, not yet delivered
    int delivering = 0;

    // --- entries ---
    void Rebuild(SceneObject& object);
    void RemoveEntriesOf(SceneObject& object);
    detail::PhysicsEntry& NewEntry(detail::EntryKind kind, SceneObject& object);
    void DeleteEntry(detail::PhysicsEntry* entry);
    bool BuildShapes(detail::PhysicsEntry& e, const glm::vec3& scale);
    void PlaceEntry(detail::PhysicsEntry& e);
    void ApplyBodySettings(detail::PhysicsEntry& e, float step);
    void LimitSpin(detail::PhysicsEntry& e, float step);
    void SyncEntry(detail::PhysicsEntry& e);
    /// Brings bodies to hand-moved objects; objects marked static only when `scenery`.
    void Sync(bool scenery);
    void WriteBack(detail::PhysicsEntry& e);
    void Blend(detail::PhysicsEntry& e, float alpha);
    void RefreshDynamicList();
    void ForgetPairs(detail::PhysicsEntry& e);

    // --- filtering ---
    bool ShouldCollide(const btCollisionObject* a, const btCollisionObject* b) const;
    bool Ignoring(const Collider* a, const Collider* b) const;

    // --- contacts ---
    void GatherContacts();
    void DeliverExitsOf(Collider& leaving, bool itselfToo);
    void Deliver(const detail::ContactEvent& event);
};

namespace detail {
/// Asks the service's rules before Bullet builds or runs a pair.
class FilteringDispatcher : public btCollisionDispatcher {
  public:
    FilteringDispatcher(btCollisionConfiguration* config, const PhysicsWorld::Impl& impl)
        : btCollisionDispatcher(config), impl_(impl) {}
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        return impl_.ShouldCollide(a, b) && btCollisionDispatcher::needsCollision(a, b);
    }

  private:
    const PhysicsWorld::Impl& impl_;
};

inline btVector3 ToBt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
inline glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline glm::quat ToGlm(const btQuaternion& q) {
    return glm::quat(q.w(), q.x(), q.y(), q.z());
}
/// The entry behind a Bullet object (null for objects the service does not own).
inline PhysicsEntry* EntryOf(const btCollisionObject* co) {
    return static_cast<PhysicsEntry*>(co->getUserPointer());
}
/// A key for an unordered pair of colliders.
uint64_t PairKey(const Collider& a, const Collider& b);
/// Whether a query with this mask and trigger rule sees the object.
bool QuerySees(const btCollisionObject* co, uint32_t mask, bool triggers);
}  // namespace detail

}  // namespace engine
