// Ray casts, sphere casts and overlap spheres, with layer masks and the trigger rule.

#include "platform/engine/log.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_impl.h"
#include "platform/physics/rigidbody.h"

#include <algorithm>
#include <cmath>

namespace engine {

using detail::PhysicsEntry;
using detail::ToBt;
using detail::ToGlm;

namespace {

// "Unbounded" casts stop this far away, well past any scene.
constexpr float kFarthest = 100000.0f;

// Turns a requested distance into a finite cast length from 0 to kFarthest: -5 gives 0, 250 stays
// 250, and infinity or NaN gives 100000. Bullet casts between two end points, so an infinite
// length could not be used.
float Reach(float maxDistance) {
    return std::isfinite(maxDistance) ? std::min(std::max(maxDistance, 0.0f), kFarthest)
                                      : kFarthest;
}

// The squared length must exceed 1e-12, meaning a length above about 0.000001. Shorter vectors
// would make the callers' normalize divide by zero or nearly so.
bool UsableDirection(const glm::vec3& d) {
    return std::isfinite(d.x) && std::isfinite(d.y) && std::isfinite(d.z) &&
           glm::dot(d, d) > 1e-12f;
}

// Translates a Bullet hit into the service's own. The object must have an entry, which QuerySees
// ensures for the casts. An entry without a body, such as a static one, falls back on what its
// collider reports as attached.
void FillHit(RaycastHit& hit, const btCollisionObject* co, int child, const btVector3& point,
             const btVector3& normal, float distance) {
    const PhysicsEntry* e = detail::EntryOf(co);
    hit.point = ToGlm(point);
    hit.normal = glm::normalize(ToGlm(normal));
    hit.distance = distance;
    hit.collider = e->ColliderAt(child);
    hit.rigidbody = e->body ? e->body : hit.collider->AttachedRigidbody();
    hit.object = e->object;
}

// Bullet puts a compound's child index in m_triangleIndex, but a mesh's face number goes there
// too. ColliderAt copes with both: with one collider, face 57 is out of range and gives the front
// collider, as does the -1 used when there is no shape info.
int ChildOf(const btCollisionWorld::LocalShapeInfo* info) {
    return info ? info->m_triangleIndex : -1;
}

// A Bullet result callback that sees only what a query's mask and trigger rule let through.
template <class Base>
struct Filtered : Base {
    template <class... A>
    Filtered(uint32_t mask, bool triggers, A&&... args)
        : Base(std::forward<A>(args)...), mask_(mask), triggers_(triggers) {}
    // Replaces Bullet's own group and mask test rather than adding to it, so the layer mask and
    // trigger rule alone decide which objects are tried.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return detail::QuerySees(static_cast<btCollisionObject*>(proxy->m_clientObject), mask_,
                                 triggers_);
    }

  private:
    uint32_t mask_;
    bool triggers_;
};

// The nearest hit of a ray or a sweep, with the compound child it hit.
template <class Base, class Result>
struct Closest : Filtered<Base> {
    using Filtered<Base>::Filtered;
    // The base callback keeps the object, point and normal but not the shape info. Recording the
    // child on the same call that overwrites the base's hit keeps the two in step.
    btScalar addSingleResult(Result& r, bool normalInWorld) override {
        child = ChildOf(r.m_localShapeInfo);
        return Base::addSingleResult(r, normalInWorld);
    }
    int child = -1;
};
using ClosestRay =
    Closest<btCollisionWorld::ClosestRayResultCallback, btCollisionWorld::LocalRayResult>;
using ClosestSweep =
    Closest<btCollisionWorld::ClosestConvexResultCallback, btCollisionWorld::LocalConvexResult>;

// Gathers every reported hit instead of narrowing to the nearest. Hits arrive in no useful order
// and one collider may appear several times; RaycastAll sorts and thins them afterwards.
struct AllRays : Filtered<btCollisionWorld::RayResultCallback> {
    AllRays(const btVector3& from, const btVector3& to, uint32_t mask, bool triggers,
            std::vector<RaycastHit>& out)
        : Filtered(mask, triggers), from_(from), to_(to), out_(out) {}
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        // A local normal is turned by the object's rotation only, since a direction must not be
        // moved by its position.
        const btVector3 normal =
            normalInWorld
                ? r.m_hitNormalLocal
                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        const btVector3 point = from_.lerp(to_, r.m_hitFraction);
        RaycastHit hit;
        FillHit(hit, r.m_collisionObject, ChildOf(r.m_localShapeInfo), point, normal,
                r.m_hitFraction * (to_ - from_).length());
        out_.push_back(hit);
        m_collisionObject = r.m_collisionObject;
        // Bullet shortens the ray to the returned fraction. This one is never lowered here and
        // stays at its initial 1, so hits farther along are still reported.
        return m_closestHitFraction;  // keep looking
    }

  private:
    btVector3 from_, to_;
    std::vector<RaycastHit>& out_;
};

// Collects the colliders that touch a probe sphere, each of them once however many contact points
// it yields.
struct Overlaps : Filtered<btCollisionWorld::ContactResultCallback> {
    Overlaps(uint32_t mask, bool triggers, std::vector<Collider*>& out)
        : Filtered(mask, triggers), out_(out) {}
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
        // Bullet may pass the probe on either side. The probe has no user pointer and so no entry,
        // which tells the sides apart and picks the matching child index, i0 or i1.
        const bool firstIsProbe = detail::EntryOf(w0->getCollisionObject()) == nullptr;
        const btCollisionObject* other =
            firstIsProbe ? w1->getCollisionObject() : w0->getCollisionObject();
        // A positive distance means the surfaces are still apart, so only touching or overlapping
        // colliders count.
        if (cp.getDistance() > 0) return 0;
        const PhysicsEntry* e = detail::EntryOf(other);
        if (!e) return 0;
        Collider* c = e->ColliderAt(firstIsProbe ? i1 : i0);
        if (std::find(out_.begin(), out_.end(), c) == out_.end()) out_.push_back(c);
        return 0;
    }

  private:
    std::vector<Collider*>& out_;
};

PhysicsWorld* CurrentPhysics() {
    World* w = World::Current();
    return w ? &PhysicsWorld::Of(*w) : nullptr;
}

}  // namespace

namespace detail {
// Objects without an entry are never seen. The mask is shifted down by the layer, so layer 5 with
// mask 0x20 leaves 1 and passes; the & 31 keeps the shift within the 32 bits.
bool QuerySees(const btCollisionObject* co, uint32_t mask, bool triggers) {
    const PhysicsEntry* e = EntryOf(co);
    if (!e) return false;
    if (!((mask >> (e->object->Layer() & 31)) & 1u)) return false;
    return triggers || !e->IsTrigger();
}
}  // namespace detail

namespace LayerMask {
uint32_t Only(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("layer mask: layer {} is outside 0-31; the mask is empty", layer);
        return 0;
    }
    // The unsigned 1 keeps the shift valid for layer 31 as well. Layer 3 gives 8 here, and
    // AllExcept gives its complement, 0xFFFFFFF7.
    return 1u << layer;
}
uint32_t AllExcept(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("layer mask: layer {} is outside 0-31; the mask keeps every layer", layer);
        return kEverything;
    }
    return ~(1u << layer);
}
}  // namespace LayerMask

// Rejects a bad direction before syncing, and leaves `hit` untouched when it returns false. Bullet
// reports a fraction of the segment, so the distance is that fraction times the clamped reach:
// 0.25 of a reach of 40 is 10.
bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                           float maxDistance, uint32_t mask, QueryTriggers triggers) {
    if (!UsableDirection(direction)) return false;
    SyncTransforms();
    const float reach = Reach(maxDistance);
    const btVector3 from = ToBt(origin), to = ToBt(origin + glm::normalize(direction) * reach);
    ClosestRay cb(mask, triggers == QueryTriggers::Collide, from, to);
    impl_->dynamics->rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    FillHit(hit, cb.m_collisionObject, cb.child, cb.m_hitPointWorld, cb.m_hitNormalWorld,
            cb.m_closestHitFraction * reach);
    return true;
}

size_t PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                std::vector<RaycastHit>& hits, float maxDistance, uint32_t mask,
                                QueryTriggers triggers) {
    hits.clear();
    if (!UsableDirection(direction)) return 0;
    SyncTransforms();
    const btVector3 from = ToBt(origin),
                    to = ToBt(origin + glm::normalize(direction) * Reach(maxDistance));
    AllRays cb(from, to, mask, triggers == QueryTriggers::Collide, hits);
    impl_->dynamics->rayTest(from, to, cb);
    // Sorting comes first because the thinning below keeps the first hit it meets for each
    // collider, which is the nearest only in distance order.
    std::sort(hits.begin(), hits.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    // A mesh may report several faces: keep each collider's nearest.
    auto seen = hits.begin();
    // Compacts in place: the range before `seen` holds the hits kept so far. Colliders A at 2, B
    // at 3 and A at 5 become A at 2 and B at 3.
    for (auto it = hits.begin(); it != hits.end(); ++it) {
        const bool dup = std::any_of(
            hits.begin(), seen, [&](const RaycastHit& h) { return h.collider == it->collider; });
        if (!dup) *seen++ = *it;
    }
    hits.erase(seen, hits.end());
    return hits.size();
}

// Sweeps a sphere from origin to end. The distance is how far its centre travelled, not how far
// away the hit point lies. Writing the test as !(radius > 0) turns away NaN along with zero and
// negative radii.
bool PhysicsWorld::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                              RaycastHit& hit, float maxDistance, uint32_t mask,
                              QueryTriggers triggers) {
    if (!UsableDirection(direction) || !(radius > 0)) return false;
    SyncTransforms();
    const float reach = Reach(maxDistance);
    const glm::vec3 end = origin + glm::normalize(direction) * reach;
    btSphereShape sphere(radius);
    const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    const btTransform to(btQuaternion::getIdentity(), ToBt(end));
    ClosestSweep cb(mask, triggers == QueryTriggers::Collide, from.getOrigin(), to.getOrigin());
    impl_->dynamics->convexSweepTest(&sphere, from, to, cb);
    if (!cb.hasHit()) return false;
    FillHit(hit, cb.m_hitCollisionObject, cb.child, cb.m_hitPointWorld, cb.m_hitNormalWorld,
            cb.m_closestHitFraction * reach);
    return true;
}

size_t PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius,
                                   std::vector<Collider*>& out, uint32_t mask,
                                   QueryTriggers triggers) {
    out.clear();
    if (!(radius > 0)) return 0;
    SyncTransforms();
    btSphereShape sphere(radius);
    // The probe is never added to the world; contactTest only compares it with the objects there.
    // It and its shape can therefore live on the stack for the length of this call.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    Overlaps cb(mask, triggers == QueryTriggers::Collide, out);
    impl_->dynamics->contactTest(&probe, cb);
    return out.size();
}

// --- the current world's service ---

namespace Physics {
bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
             float maxDistance, uint32_t mask, QueryTriggers triggers) {
    PhysicsWorld* p = CurrentPhysics();
    return p && p->Raycast(origin, direction, hit, maxDistance, mask, triggers);
}
size_t RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                  std::vector<RaycastHit>& hits, float maxDistance, uint32_t mask,
                  QueryTriggers triggers) {
    PhysicsWorld* p = CurrentPhysics();
    // Without a current world the list is still emptied, so a caller reusing its vector does not
    // read hits from an earlier query.
    if (!p) {
        hits.clear();
        return 0;
    }
    return p->RaycastAll(origin, direction, hits, maxDistance, mask, triggers);
}
bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hit,
                float maxDistance, uint32_t mask, QueryTriggers triggers) {
    PhysicsWorld* p = CurrentPhysics();
    return p && p->SphereCast(origin, radius, direction, hit, maxDistance, mask, triggers);
}
size_t OverlapSphere(const glm::vec3& center, float radius, std::vector<Collider*>& out,
                     uint32_t mask, QueryTriggers triggers) {
    PhysicsWorld* p = CurrentPhysics();
    if (!p) {
        out.clear();
        return 0;
    }
    return p->OverlapSphere(center, radius, out, mask, triggers);
}
// Goes through the world that owns `a`, not the current one, so it works for colliders of any
// world.
void IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    PhysicsWorld::Of(a.GetWorld()).IgnoreCollision(a, b, ignore);
}
}  // namespace Physics

}  // namespace engine
