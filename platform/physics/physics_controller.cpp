// Collide-and-slide of character controllers: convex sweeps of the capsule up (by the step
// offset), along (sliding on what it meets) and down (back onto the ground).

#include "platform/engine/scene_object.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics_impl.h"

#include <algorithm>
#include <cmath>

namespace engine {

using detail::PhysicsEntry;
using detail::ToBt;
using detail::ToGlm;

namespace {

constexpr int kSlideIterations = 4;

// The nearest solid that the controller may not pass, ignoring what it is moving away from.
struct ControllerSweep : btCollisionWorld::ClosestConvexResultCallback {
    ControllerSweep(const PhysicsWorld::Impl& impl, const PhysicsEntry& self, const btVector3& from,
                    const btVector3& to)
        : ClosestConvexResultCallback(from, to), impl_(impl), self_(self), dir_(to - from) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* co = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const PhysicsEntry* e = detail::EntryOf(co);
        if (!e || e == &self_ || e->object == self_.object || e->IsTrigger()) return false;
        const int la = self_.object->Layer() & 31, lb = e->object->Layer() & 31;
        if (!((impl_.layerMatrix[la] >> lb) & 1u)) return false;
        for (const Collider* c : e->colliders) {
            if (impl_.Ignoring(self_.colliders.front(), c)) return false;
        }
        return true;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        const btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                          : r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                                r.m_hitNormalLocal;
        if (n.dot(dir_) > 0) return 1;  // leaving that surface
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
    }

  private:
    const PhysicsWorld::Impl& impl_;
    const PhysicsEntry& self_;
    btVector3 dir_;
};

struct SweepResult {
    bool hit = false;
    float distance = 0;  // travelled before touching
    glm::vec3 normal{0.0f};
    glm::vec3 point{0.0f};
};

// The nearest solid below a point for the controller (not itself, not triggers).
struct ControllerRay : btCollisionWorld::ClosestRayResultCallback {
    ControllerRay(const PhysicsEntry& self, const btVector3& from, const btVector3& to)
        : ClosestRayResultCallback(from, to), self_(self) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const PhysicsEntry* e =
            detail::EntryOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return e && e->object != self_.object && !e->IsTrigger();
    }

  private:
    const PhysicsEntry& self_;
};

}  // namespace

int PhysicsWorld::MoveController(CharacterController& controller, const glm::vec3& motion,
                                 bool& grounded) {
    Impl& s = *impl_;
    PhysicsEntry* self = controller.entry_;
    if (!self) return CollisionFlags::kNone;
    SyncTransforms();
    self = controller.entry_;  // a changed scale rebuilds it
    if (!self) return CollisionFlags::kNone;
    auto* capsule = static_cast<btConvexShape*>(self->co->getCollisionShape());
    const float skin = std::max(controller.skinWidth, 0.001f);
    const float minUp = std::cos(glm::radians(std::clamp(controller.slopeLimit, 0.0f, 90.0f)));
    Transform& t = controller.Transform();
    const glm::vec3 offset = t.TransformPoint(controller.center) - t.Position();
    const glm::vec3 start = t.Position() + offset;
    const auto* shape = static_cast<const btCapsuleShape*>(capsule);
    const float foot = start.y - shape->getHalfHeight() - shape->getRadius();

    auto sweep = [&](const glm::vec3& from, const glm::vec3& delta) {
        SweepResult r;
        const float length = glm::length(delta);
        if (length < 1e-6f) return r;
        const btTransform a(btQuaternion::getIdentity(), ToBt(from));
        const btTransform b(btQuaternion::getIdentity(), ToBt(from + delta));
        ControllerSweep cb(s, *self, a.getOrigin(), b.getOrigin());
        s.dynamics->convexSweepTest(capsule, a, b, cb, 0);
        if (!cb.hasHit()) return r;
        r.hit = true;
        r.distance = cb.m_closestHitFraction * length;
        r.normal = glm::normalize(ToGlm(cb.m_hitNormalWorld));
        r.point = ToGlm(cb.m_hitPointWorld);
        return r;
    };
    // A capsule touching an edge gets a rounded normal: look at the surface under the point
    // of contact itself to tell a step's top from a steep slope.
    auto walkable = [&](const SweepResult& r, const glm::vec3& center) {
        if (!r.hit) return false;
        if (r.normal.y >= minUp) return true;
        if (r.point.y - foot > controller.stepOffset + 0.01f) return false;  // not a step
        glm::vec3 out(r.point.x - center.x, 0, r.point.z - center.z);
        out = glm::dot(out, out) > 1e-8f ? glm::normalize(out) * 0.02f : glm::vec3(0.0f);
        const btVector3 from = ToBt(r.point + out + glm::vec3(0, 0.05f, 0));
        const btVector3 to = from - btVector3(0, 0.15f, 0);
        ControllerRay ray(*self, from, to);
        s.dynamics->rayTest(from, to, ray);
        // Only a surface level with the contact: an edge's top, not a face below it.
        return ray.hasHit() && ray.m_hitNormalWorld.normalized().y() >= minUp &&
               std::abs(ray.m_hitPointWorld.y() - r.point.y) < 0.03f;
    };
    // Moves along `delta` up to a surface (keeping the skin), sliding on what it meets.
    int flags = 0;
    auto slide = [&](glm::vec3& pos, glm::vec3 delta, bool horizontal) {
        const glm::vec3 intended = delta;
        for (int i = 0; i < kSlideIterations && glm::length(delta) > 1e-5f; ++i) {
            const SweepResult r = sweep(pos, delta);
            const float length = glm::length(delta);
            if (!r.hit) {
                pos += delta;
                return;
            }
            const glm::vec3 dir = delta / length;
            pos += dir * std::max(0.0f, r.distance - skin);
            glm::vec3 n = r.normal;
            if (n.y < -0.5f)
                flags |= CollisionFlags::kAbove;
            else if (n.y < minUp)
                flags |= CollisionFlags::kSides;
            // Too steep to walk: a wall. Sliding must not carry the capsule up it.
            if (horizontal && n.y < minUp) {
                n.y = 0;
                if (glm::dot(n, n) < 1e-8f) return;
                n = glm::normalize(n);
            }
            glm::vec3 rest = delta * (1.0f - std::max(0.0f, r.distance - skin) / length);
            rest -= n * glm::dot(rest, n);
            if (horizontal) rest.y = std::max(rest.y, 0.0f);
            // Never slide back against the intended motion (corners make it jitter).
            if (glm::dot(rest, intended) <= 0) return;
            delta = rest;
        }
    };

    const glm::vec3 horizontal(motion.x, 0, motion.z);
    const bool walking = glm::dot(horizontal, horizontal) > 1e-10f;
    const float up = std::max(motion.y, 0.0f);
    const float fall = std::max(-motion.y, 0.0f);

    auto attempt = [&](float stepUp, glm::vec3& pos, SweepResult& ground) {
        flags = 0;
        pos = start;
        // Up: the upward part of the motion plus the step.
        const float rise = up + stepUp;
        if (rise > 0) {
            const SweepResult r = sweep(pos, {0, rise, 0});
            const float moved = r.hit ? std::max(0.0f, r.distance - skin) : rise;
            if (r.hit && moved < up) flags |= CollisionFlags::kAbove;
            pos.y += moved;
            stepUp = std::max(0.0f, moved - up);
        }
        if (walking) slide(pos, horizontal, true);
        // Down: the step back, the downward part of the motion and, on the ground, a little
        // more to follow a ramp down.
        const float snap = grounded && motion.y <= 0 ? controller.stepOffset + skin : 0.0f;
        const float drop = stepUp + fall + snap + skin;
        ground = sweep(pos, {0, -drop, 0});
        if (ground.hit) {
            pos.y -= std::max(0.0f, ground.distance - skin);
        } else {
            pos.y -= stepUp + fall;
        }
        return stepUp;
    };

    glm::vec3 pos;
    SweepResult ground;
    const float stepped = attempt(walking && grounded ? controller.stepOffset : 0.0f, pos, ground);
    // A step that lands on a too steep slope climbed it: walk again without stepping.
    // So did one that ends higher than a step (riding up an edge).
    if (stepped > 0 &&
        ((ground.hit && !walkable(ground, pos)) || pos.y - start.y > up + controller.stepOffset))
        attempt(0.0f, pos, ground);
    grounded = walkable(ground, pos);
    if (ground.hit) flags |= grounded ? CollisionFlags::kBelow : CollisionFlags::kSides;

    t.SetPosition(pos - offset);
    self->co->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(pos)));
    s.dynamics->updateSingleAabb(self->co.get());
    self->seenVersion = t.PoseVersion();
    return flags;
}

}  // namespace engine
