/*
 * Mirrors scene objects into a Bullet world and back. Rebuild turns an object's active body,
 * colliders and controller into entries, which hold the Bullet objects and shapes, and it runs
 * again when Add, Remove or a changed scale calls for it. Simulate pushes hand-made moves and
 * changed settings into Bullet, steps it, writes dynamic bodies back to their transforms and
 * gathers contacts; BlendPoses then shows poses between steps. The pose version remembered in an
 * entry tells the service's own writes from moves made elsewhere, so a transform write here must
 * record the new version while the entry lives on.
 */
#include "platform/physics/physics_world.h"

#include "platform/engine/log.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_impl.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/components/renderer.h"

#include <glm/gtc/matrix_access.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

using detail::EntryKind;
using detail::PhysicsEntry;
using detail::ToBt;
using detail::ToGlm;

namespace {

// Bullet's collision flags for each kind of entry.
int CollisionFlagsOf(EntryKind kind) {
    switch (kind) {
        case EntryKind::Static:
            return btCollisionObject::CF_STATIC_OBJECT;
        case EntryKind::Trigger:
            // Without contact response Bullet still finds the overlap but pushes neither side.
            return btCollisionObject::CF_KINEMATIC_OBJECT |
                   btCollisionObject::CF_NO_CONTACT_RESPONSE;
        case EntryKind::Kinematic:
        case EntryKind::Controller:
            return btCollisionObject::CF_KINEMATIC_OBJECT;
        case EntryKind::Dynamic:
            // A dynamic body needs no flag: its mass above zero is what makes Bullet simulate it.
            break;
    }
    return 0;
}

glm::vec3 AbsScale(const Transform& t) {
    return glm::abs(t.LossyScale());
}

bool Finite(const btVector3& v) {
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

// Bullet damps as v *= (1 - d)^dt; drag here takes v *= 1 - drag * dt per step.
float DampingFor(float drag, float step) {
    if (drag <= 0 || step <= 0) return 0;
    const float keep = std::max(0.0f, 1.0f - drag * step);
    return std::clamp(1.0f - std::pow(keep, 1.0f / step), 0.0f, 1.0f);
}

// Returns a new shape that the caller must own, or null for an unknown kind. The centre is left to
// the caller except for a mesh, whose vertices are already shifted by it.
btCollisionShape* MakeShape(const ColliderShape& s, const glm::vec3& scale, PhysicsEntry& e) {
    switch (s.kind) {
        case ColliderShape::Kind::Box:
            // Bullet takes half extents: a size of 2 at scale 1 gives 1.
            return new btBoxShape(ToBt(s.size * scale * 0.5f));
        case ColliderShape::Kind::Sphere:
            // A sphere cannot be stretched, so the largest scale axis decides its radius.
            return new btSphereShape(s.radius * std::max({scale.x, scale.y, scale.z}));
        case ColliderShape::Kind::Capsule: {
            const int axis = std::clamp(s.axis, 0, 2);
            const float along = scale[axis];
            // The two axes across the capsule are found by wrapping round: for axis 2 they are 0
            // and 1. The larger scale wins, as the cross-section must stay round.
            const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
            const float r = s.radius * across;
            // Bullet's capsule height leaves out the two round caps. Height 2 with radius 0.5
            // gives a cylinder of 1; a height below the diameter gives 0, which is a plain sphere.
            const float cylinder = std::max(0.0f, s.height * along - 2 * r);
            if (axis == 0) return new btCapsuleShapeX(r, cylinder);
            if (axis == 2) return new btCapsuleShapeZ(r, cylinder);
            return new btCapsuleShape(r, cylinder);
        }
        case ColliderShape::Kind::Mesh: {
            const auto& v = *s.vertices;
            // Bullet's mesh interface keeps pointers to these arrays instead of copying them, so
            // they live in the entry and must not be resized while the shape is in use.
            e.meshVertices.resize(v.size() * 3);
            for (size_t i = 0; i < v.size(); ++i) {
                const glm::vec3 p = (v[i] + s.center) * scale;
                e.meshVertices[i * 3] = p.x;
                e.meshVertices[i * 3 + 1] = p.y;
                e.meshVertices[i * 3 + 2] = p.z;
            }
            e.meshIndices = *s.indices;
            e.meshData = std::make_unique<btTriangleIndexVertexArray>(
                int(e.meshIndices.size() / 3), e.meshIndices.data(), int(3 * sizeof(int)),
                int(v.size()), e.meshVertices.data(), int(3 * sizeof(btScalar)));
            return new btBvhTriangleMeshShape(e.meshData.get(), true);
        }
    }
    return nullptr;
}

}  // namespace

namespace detail {

// Puts the smaller slot index in the high half, so (a, b) and (b, a) share one key: slots 7 and 3
// give (3 << 32) | 7 either way round.
uint64_t PairKey(const Collider& a, const Collider& b) {
    uint64_t x = a.HandleSlot().index, y = b.HandleSlot().index;
    if (x > y) std::swap(x, y);
    return (x << 32) | y;
}

}  // namespace detail

// --- the service ---

PhysicsWorld& PhysicsWorld::Of(World& world) {
    // Callers share one service per world; only the first call builds it.
    if (PhysicsWorld* p = world.GetService<PhysicsWorld>()) return *p;
    return world.AddService(std::make_unique<PhysicsWorld>(world));
}

PhysicsWorld* PhysicsWorld::Find(World& world) {
    return world.GetService<PhysicsWorld>();
}

PhysicsWorld::PhysicsWorld(World& world) : impl_(std::make_unique<Impl>(world)) {}
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld::Impl::Impl(World& w)
    : world(w), dispatcher(std::make_unique<detail::FilteringDispatcher>(&config, *this)) {
    // The world keeps the raw pointers to the dispatcher, broadphase, solver and configuration, so
    // these must exist before it and outlive it.
    dynamics =
        std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), &broadphase, &solver, &config);
    dynamics->setGravity(btVector3(0, -9.81f, 0));
    // One row of 32 bits per layer; all bits set means that each layer meets every layer.
    std::fill(std::begin(layerMatrix), std::end(layerMatrix), 0xFFFFFFFFu);
    // The callbacks look the service up through the world on each call, so it must stay registered
    // for as long as they are.
    stepCallback = w.AddPhaseCallback(FramePhase::PhysicsStep, [this](World& wd) {
        wd.GetService<PhysicsWorld>()->Simulate(wd.GetClock().fixedDeltaTime);
    });
    contactsCallback = w.AddPhaseCallback(
        FramePhase::Contacts, [](World& wd) { wd.GetService<PhysicsWorld>()->DeliverContacts(); });
    // Before anything else draws or tweens: bodies shown between their last two steps.
    blendCallback = w.AddPhaseCallback(
        FramePhase::Tweens,
        [](World& wd) {
            wd.GetService<PhysicsWorld>()->BlendPoses(wd.GetClock().FixedInterpolation());
        },
        -1000);
}

PhysicsWorld::Impl::~Impl() {
    // The callbacks go first, so that no phase can call into a service being torn down. The
    // entries follow while the Bullet world still exists, because DeleteEntry takes their objects
    // out of it.
    world.RemovePhaseCallback(stepCallback);
    world.RemovePhaseCallback(contactsCallback);
    world.RemovePhaseCallback(blendCallback);
    while (!entries.empty()) DeleteEntry(entries.back().get());
}

glm::vec3 PhysicsWorld::Gravity() const {
    return ToGlm(impl_->dynamics->getGravity());
}

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
    impl_->dynamics->setGravity(ToBt(gravity));
    for (auto& e : impl_->entries) {
        // No real setting equals -1, so ApplyBodySettings sees a difference at the next step,
        // hands the body the new gravity and wakes it.
        if (e->kind == EntryKind::Dynamic) e->appliedGravity = -1;
    }
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    // Row a holds one bit for each layer b.
    return (impl_->layerMatrix[a] >> b) & 1u;
}

void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Error("physics: layer pair ({}, {}) is outside 0-31; the layer matrix is unchanged", a,
                   b);
        return;
    }
    // Both orders are written to keep the matrix symmetric: for layers 2 and 5, bit 5 of row 2 and
    // bit 2 of row 5 change together. ShouldCollide relies on this, as it reads just one of the
    // two cells.
    auto set = [collide](uint32_t& row, int bit) {
        row = collide ? row | (1u << bit) : row & ~(1u << bit);
    };
    set(impl_->layerMatrix[a], b);
    set(impl_->layerMatrix[b], a);
    // Pairs already built keep their contact state: let Bullet build them again.
    for (auto& e : impl_->entries) impl_->ForgetPairs(*e);
}

void PhysicsWorld::ResetLayerMatrix() {
    std::fill(std::begin(impl_->layerMatrix), std::end(impl_->layerMatrix), 0xFFFFFFFFu);
    for (auto& e : impl_->entries) impl_->ForgetPairs(*e);
}

void PhysicsWorld::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    const uint64_t key = detail::PairKey(a, b);
    if (ignore)
        impl_->ignoredPairs.insert(key);
    else
        impl_->ignoredPairs.erase(key);
    // A collider without an entry is not in the simulation and has no pairs to forget; the key
    // stays in the set and applies once it gets an entry.
    if (a.entry_) impl_->ForgetPairs(*a.entry_);
    if (b.entry_) impl_->ForgetPairs(*b.entry_);
}

bool PhysicsWorld::IsIgnoring(const Collider& a, const Collider& b) const {
    return impl_->Ignoring(&a, &b);
}

size_t PhysicsWorld::EntryCount() const {
    return impl_->entries.size();
}

size_t PhysicsWorld::ContactPairCount() const {
    size_t n = 0;
    // Pairs marked dead are still in the list but no longer count as touching.
    for (const auto& p : impl_->pairs) n += p.dead ? 0 : 1;
    return n;
}

// --- components come and go ---

void PhysicsWorld::Add(Collider& collider) {
    // The whole object is rebuilt, because the new collider may have to join the compound shape of
    // a body beside others.
    impl_->Rebuild(collider.Object());
}

void PhysicsWorld::Remove(Collider& collider, bool exitForItselfToo) {
    // Exits are delivered before Rebuild deletes the entry and clears the collider's link to it.
    impl_->DeliverExitsOf(collider, exitForItselfToo);
    impl_->Rebuild(collider.Object());
}

void PhysicsWorld::Add(Rigidbody& body) {
    impl_->Rebuild(body.Object());
}

void PhysicsWorld::Remove(Rigidbody& body) {
    // Rebuild looks at whether the body is active and enabled: once it is not, the object's solid
    // colliders come back as static entries.
    impl_->Rebuild(body.Object());
}

// Throws away all entries of the object and makes them anew from its present components. Pointers
// and references to its old entries are dead afterwards, so a caller holding one must not touch it
// again.
void PhysicsWorld::Impl::Rebuild(SceneObject& object) {
    Rigidbody* body = object.GetComponent<Rigidbody>();
    if (body && !body->IsActiveAndEnabled()) body = nullptr;
    // Old entries go even if the object is no longer alive; for an inactive or dying object this
    // is all that happens.
    RemoveEntriesOf(object);
    const bool alive = object.ActiveInHierarchy() && !object.IsDestroyPending();
    if (!alive) return;

    const auto* controller = object.GetComponent<CharacterController>();
    const bool carried = controller && controller->IsActiveAndEnabled();
    PhysicsEntry* bodyEntry = nullptr;
    if (body) {
        // A body gets an entry even without colliders. The reference stays good while more entries
        // are added, since the list holds owning pointers and only those move when it grows.
        bodyEntry =
            &NewEntry(body->isKinematic ? EntryKind::Kinematic : EntryKind::Dynamic, object);
        bodyEntry->body = body;
        body->entry_ = bodyEntry;
    }
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        auto* c = dynamic_cast<Collider*>(object.ComponentAt(i));
        if (!c || !c->IsActiveAndEnabled() || !c->IsValid()) continue;
        // Tested before isTrigger, so a controller gets a controller entry whatever that flag
        // says.
        if (auto* cc = dynamic_cast<CharacterController*>(c)) {
            PhysicsEntry& e = NewEntry(EntryKind::Controller, object);
            e.colliders.push_back(cc);
            cc->entry_ = &e;
        } else if (c->isTrigger) {
            // A trigger gets its own entry even on an object with a body, so it never becomes part
            // of the body's solid shape.
            PhysicsEntry& e = NewEntry(EntryKind::Trigger, object);
            e.colliders.push_back(c);
            // A body or a controller carries it about: it meets the scenery too.
            e.onBody = body != nullptr || carried;
            c->entry_ = &e;
        } else if (bodyEntry) {
            // Bullet's BVH triangle mesh is meant for geometry that is not simulated as a moving
            // mass; a kinematic body may carry it.
            if (c->Shape().kind == ColliderShape::Kind::Mesh && !body->isKinematic) {
                Log::Error(
                    "MeshCollider on \"{}\": a mesh collider cannot move with a dynamic "
                    "body; the body goes on without it",
                    ObjectPath(object));
                continue;
            }
            bodyEntry->colliders.push_back(c);
            c->entry_ = bodyEntry;
        } else {
            PhysicsEntry& e = NewEntry(EntryKind::Static, object);
            e.colliders.push_back(c);
            c->entry_ = &e;
        }
    }
    // Build and place every new entry of the object.
    const glm::vec3 scale = AbsScale(object.Transform());
    // The new entries sit together at the end of the list, so the walk goes backwards and stops at
    // the first entry of another object. Deleting one swaps the last entry into its slot, but that
    // one has already been handled.
    for (size_t i = entries.size(); i-- > 0;) {
        PhysicsEntry& e = *entries[i];
        if (e.object != &object) break;
        if (!BuildShapes(e, scale)) {
            DeleteEntry(&e);
            continue;
        }
        PlaceEntry(e);
    }
}

PhysicsEntry& PhysicsWorld::Impl::NewEntry(EntryKind kind, SceneObject& object) {
    auto e = std::make_unique<PhysicsEntry>();
    e->kind = kind;
    e->object = &object;
    // An entry knows its own place in the list, which lets DeleteEntry find it without a search.
    e->index = entries.size();
    entries.push_back(std::move(e));
    dynamicListStale = true;
    return *entries.back();
}

void PhysicsWorld::Impl::RemoveEntriesOf(SceneObject& object) {
    for (size_t i = object.ComponentCount(); i-- > 0;) {
        Component* c = object.ComponentAt(i);
        // Several colliders can share a body's entry. Deleting it clears the link in all of them,
        // so the next ones are skipped here and the entry is not deleted twice.
        if (auto* col = dynamic_cast<Collider*>(c); col && col->entry_) {
            DeleteEntry(col->entry_);
        } else if (auto* rb = dynamic_cast<Rigidbody*>(c); rb && rb->entry_) {
            if (rb->entry_->kind == EntryKind::Dynamic) {
                const btRigidBody* b = rb->entry_->RigidBody();
                // The component holds the velocities while it has no entry; PlaceEntry gives them
                // to the next Bullet body.
                rb->velocity_ = ToGlm(b->getLinearVelocity());
                rb->angularVelocity_ = ToGlm(b->getAngularVelocity());
                // Shown blended a step behind: leave the object where the body really is.
                Transform& t = object.Transform();
                // An unchanged version means that the service itself made the last pose write. If
                // something else moved the object since, that newer pose is kept.
                if (t.PoseVersion() == rb->entry_->seenVersion) {
                    t.SetPositionAndRotation(ToGlm(b->getWorldTransform().getOrigin()),
                                             ToGlm(b->getWorldTransform().getRotation()));
                }
            }
            DeleteEntry(rb->entry_);
        }
    }
}

// Clears the links from the components, takes the Bullet object out of its world and then destroys
// the entry. The pointer is dead afterwards.
void PhysicsWorld::Impl::DeleteEntry(PhysicsEntry* e) {
    if (!e) return;
    for (Collider* c : e->colliders) c->entry_ = nullptr;
    if (e->body) e->body->entry_ = nullptr;
    if (e->co) {
        // Bodies and plain collision objects have separate removal calls in Bullet, matching the
        // two ways PlaceEntry adds them.
        if (e->IsBody())
            dynamics->removeRigidBody(e->RigidBody());
        else
            dynamics->removeCollisionObject(e->co.get());
    }
    const size_t index = e->index;
    // Swap with the last and pop, so removal needs no shifting: deleting index 1 of 4 puts entry 3
    // in slot 1 and corrects its index. This changes the order of the list. The last entry itself
    // needs no swap.
    if (index + 1 != entries.size()) {
        std::swap(entries[index], entries.back());
        entries[index]->index = index;
    }
    entries.pop_back();
    // The dynamic list holds raw pointers, so it must be refilled before its next use.
    dynamicListStale = true;
}

// Makes the shapes and the Bullet object of an entry without adding it to the world; PlaceEntry
// does that. Returns false when no shape could be made, and then the entry has no Bullet object.
bool PhysicsWorld::Impl::BuildShapes(PhysicsEntry& e, const glm::vec3& scale) {
    // SyncEntry compares later scales with this one to decide whether the shapes still fit.
    e.builtScale = scale;
    e.shapes.clear();
    btCollisionShape* root = nullptr;
    if (e.kind == EntryKind::Controller) {
        const ColliderShape s = e.colliders.front()->Shape();
        root = MakeShape(s, scale, e);  // placed at its centre, upright
        e.shapes.emplace_back(root);
    } else if (e.colliders.size() == 1 && e.colliders.front()->center == glm::vec3(0.0f)) {
        root = MakeShape(e.colliders.front()->Shape(), scale, e);
        e.shapes.emplace_back(root);
    } else if (e.colliders.size() == 1 &&
               e.colliders.front()->Shape().kind == ColliderShape::Kind::Mesh) {
        root = MakeShape(e.colliders.front()->Shape(), scale, e);  // centre is in the vertices
        e.shapes.emplace_back(root);
    } else {
        // Used for an off-centre collider, for several colliders and for a body with none, which
        // gets an empty compound.
        auto compound = std::make_unique<btCompoundShape>(true, int(e.colliders.size()));
        for (Collider* c : e.colliders) {
            const ColliderShape s = c->Shape();
            btCollisionShape* child = MakeShape(s, scale, e);
            // Bullet's compound does not own its children, so the entry keeps them alive next to
            // it.
            e.shapes.emplace_back(child);
            btTransform local = btTransform::getIdentity();
            if (s.kind != ColliderShape::Kind::Mesh) local.setOrigin(ToBt(s.center * scale));
            compound->addChildShape(local, child);
        }
        root = compound.get();
        e.shapes.push_back(std::move(compound));
    }
    if (!root) return false;

    const int flags = CollisionFlagsOf(e.kind);
    if (e.IsBody()) {
        Rigidbody& rb = *e.body;
        // Zero mass tells Bullet that a body is not moved by forces, so a dynamic body is held
        // just above zero even if its component says 0.
        const float mass = e.kind == EntryKind::Dynamic ? std::max(rb.mass, 1e-4f) : 0.0f;
        btVector3 inertia(0, 0, 0);
        if (mass > 0 && !e.colliders.empty()) root->calculateLocalInertia(mass, inertia);
        // Without a shape there is nothing to compute inertia from; a tenth of the mass on each
        // axis keeps the body able to turn.
        if (mass > 0 && e.colliders.empty()) inertia = btVector3(mass, mass, mass) * 0.1f;
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, root, inertia);
        auto body = std::make_unique<btRigidBody>(info);
        // Added to the flags Bullet chose itself from the mass, not put in their place.
        body->setCollisionFlags(body->getCollisionFlags() | flags);
        e.co = std::move(body);
    } else {
        e.co = std::make_unique<btCollisionObject>();
        e.co->setCollisionShape(root);
        e.co->setCollisionFlags(flags);
    }
    // The link from Bullet's object back to its entry. It stays valid because an entry keeps its
    // address until it is deleted.
    e.co->setUserPointer(&e);
    // Things moved by code must not fall asleep in Bullet. Dynamic bodies may, and WriteBack and
    // Blend skip them while they do.
    if (e.kind != EntryKind::Static && e.kind != EntryKind::Dynamic)
        e.co->setActivationState(DISABLE_DEACTIVATION);
    return true;
}

// Puts a newly built entry into the Bullet world at its object's pose.
void PhysicsWorld::Impl::PlaceEntry(PhysicsEntry& e) {
    Transform& t = e.object->Transform();
    btTransform pose(ToBt(glm::normalize(t.Rotation())), ToBt(t.Position()));
    if (e.kind == EntryKind::Controller) {
        // A controller stays upright whatever its object's rotation. Its shape is placed at the
        // transformed centre, since the shape itself carries no offset.
        pose.setRotation(btQuaternion::getIdentity());
        pose.setOrigin(ToBt(t.TransformPoint(e.colliders.front()->center)));
    }
    e.co->setWorldTransform(pose);
    // The pose is now in Bullet, so SyncEntry has nothing to do until the transform changes again.
    e.seenVersion = t.PoseVersion();
    e.previousPose = pose;
    // What stays put never pairs with other things that stay put; the rest pairs with all.
    const bool fixed = !e.Moves();
    const int group = fixed ? btBroadphaseProxy::StaticFilter : btBroadphaseProxy::DefaultFilter;
    const int mask = fixed ? btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter
                           : btBroadphaseProxy::AllFilter;
    if (e.IsBody()) {
        btRigidBody* body = e.RigidBody();
        body->setInterpolationWorldTransform(pose);
        dynamics->addRigidBody(body, group, mask);
        // Must follow addRigidBody, which gives the body the world's gravity; this call then
        // settles whether the body uses it.
        ApplyBodySettings(e, world.GetClock().fixedDeltaTime);
        if (e.kind == EntryKind::Dynamic) {
            body->setLinearVelocity(ToBt(e.body->velocity_));
            body->setAngularVelocity(ToBt(e.body->angularVelocity_));
        }
        // WriteBack needs a good state to return to even if the very first step goes wrong.
        e.goodTransform = pose;
        e.goodVelocity = body->getLinearVelocity();
        e.goodAngular = body->getAngularVelocity();
    } else {
        dynamics->addCollisionObject(e.co.get(), group, mask);
    }
}

// Compares each setting with the value last applied and touches Bullet only where they differ, so
// it can run for every dynamic body at each step. Kinematic bodies take none of these settings.
void PhysicsWorld::Impl::ApplyBodySettings(PhysicsEntry& e, float step) {
    Rigidbody& rb = *e.body;
    if (e.kind != EntryKind::Dynamic) return;
    btRigidBody* body = e.RigidBody();
    if (rb.mass != e.appliedMass) {
        // Written as a negation so that NaN fails too. A mass of -2 on a body running with 5 is
        // set back to 5; if none was applied yet, it becomes 1.
        if (!(rb.mass > 0)) {
            Log::Error("Rigidbody on \"{}\": mass {} must be above zero; it keeps {}",
                       ObjectPath(*e.object), rb.mass, e.appliedMass > 0 ? e.appliedMass : 1.0f);
            rb.mass = e.appliedMass > 0 ? e.appliedMass : 1.0f;
        }
        btVector3 inertia(rb.mass * 0.1f, rb.mass * 0.1f, rb.mass * 0.1f);
        if (!e.colliders.empty())
            body->getCollisionShape()->calculateLocalInertia(rb.mass, inertia);
        body->setMassProps(rb.mass, inertia);
        body->updateInertiaTensor();
        e.appliedMass = rb.mass;
        e.appliedConstraints = -1;  // the factors scale the inverse mass
    }
    if (rb.drag != e.appliedDrag || rb.angularDrag != e.appliedAngularDrag ||
        step != e.appliedStep) {
        body->setDamping(DampingFor(rb.drag, step), DampingFor(rb.angularDrag, step));
        e.appliedDrag = rb.drag;
        e.appliedAngularDrag = rb.angularDrag;
        e.appliedStep = step;
    }
    const int gravity = rb.useGravity ? 1 : 0;
    if (gravity != e.appliedGravity) {
        // Tells Bullet to leave this body out when it hands out the world's gravity, so the value
        // set next stays.
        body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(rb.useGravity ? dynamics->getGravity() : btVector3(0, 0, 0));
        e.appliedGravity = gravity;
        // A sleeping body would not notice that its gravity changed.
        body->activate(true);
    }
    if (rb.constraints != e.appliedConstraints) {
        const int c = rb.constraints;
        namespace RC = RigidbodyConstraints;
        // A factor of 0 cancels motion along that axis, 1 leaves it free.
        body->setLinearFactor(btVector3(c & RC::kFreezePositionX ? 0 : 1,
                                        c & RC::kFreezePositionY ? 0 : 1,
                                        c & RC::kFreezePositionZ ? 0 : 1));
        body->setAngularFactor(btVector3(c & RC::kFreezeRotationX ? 0 : 1,
                                         c & RC::kFreezeRotationY ? 0 : 1,
                                         c & RC::kFreezeRotationZ ? 0 : 1));
        e.appliedConstraints = c;
    }
}

// Drops Bullet's cached pair state of an entry, so the filter is asked again.
// A push far off a body's centre (a car's death push, a blast) would spin it like a top, and
// its corners would then launch it off the street: the coming step's spin stays within the
// body's limit, cut along the same axis.
void PhysicsWorld::Impl::LimitSpin(PhysicsEntry& e, float step) {
    // Works in two stages: the present spin is cut to the limit first, then the torque waiting for
    // this step is replaced if it would carry the spin past the limit.
    const float limit = e.body->maxAngularVelocity;
    if (e.kind != EntryKind::Dynamic || !(limit > 0.0f) || !(step > 0.0f)) return;
    btRigidBody* body = e.RigidBody();
    btVector3 spin = body->getAngularVelocity();
    if (spin.length2() > limit * limit) {
        spin *= limit / spin.length();
        body->setAngularVelocity(spin);
    }
    const btVector3 torque = body->getTotalTorque();
    if (torque.fuzzyZero()) return;
    const btMatrix3x3& inverseInertia = body->getInvInertiaTensorWorld();
    // The spin this step would end with, from torque alone.
    const btVector3 next = spin + inverseInertia * torque * step;
    const btScalar speed = next.length();
    if (speed <= limit || std::abs(inverseInertia.determinant()) < SIMD_EPSILON) return;
    const btVector3 wanted = next * (limit / speed);
    const btVector3 force = body->getTotalForce();
    // Bullet clears force and torque together, so the force is saved before and put back after.
    body->clearForces();
    body->applyCentralForce(force);
    // The torque that leads from the present spin to the wanted one in a single step. About one
    // axis, with limit 7, spin 6 and a predicted 10, it adds 1 instead of 4.
    body->applyTorque(inverseInertia.inverse() * ((wanted - spin) / step));
}

// Bullet's cleaning call frees the cached collision data of the entry's pairs but leaves the
// overlaps themselves. An entry not yet in the broadphase has none.
void PhysicsWorld::Impl::ForgetPairs(PhysicsEntry& e) {
    if (e.co && e.co->getBroadphaseHandle()) {
        dynamics->getPairCache()->cleanProxyFromPairs(e.co->getBroadphaseHandle(),
                                                      dispatcher.get());
    }
}

// --- filtering ---

bool PhysicsWorld::Impl::Ignoring(const Collider* a, const Collider* b) const {
    if (ignoredPairs.empty()) return false;
    return ignoredPairs.count(detail::PairKey(*a, *b)) != 0;
}

bool PhysicsWorld::Impl::ShouldCollide(const btCollisionObject* a,
                                       const btCollisionObject* b) const {
    const PhysicsEntry* ea = detail::EntryOf(a);
    const PhysicsEntry* eb = detail::EntryOf(b);
    // Parts of one object, such as a body and its own trigger, never meet.
    if (!ea || !eb || ea->object == eb->object) return false;
    if (!ea->Moves() && !eb->Moves()) return false;
    // Kinematic things against static or kinematic solids: neither responds nor reports.
    const bool dynamicA = ea->kind == EntryKind::Dynamic, dynamicB = eb->kind == EntryKind::Dynamic;
    if (!dynamicA && !dynamicB && !ea->IsTrigger() && !eb->IsTrigger()) return false;
    // The mask keeps the index and the shift within the 32 rows and bits.
    if (!((layerMatrix[ea->object->Layer() & 31] >> (eb->object->Layer() & 31)) & 1u)) return false;
    if (!ignoredPairs.empty()) {
        // The decision is made for whole entries: one ignored collider pair among their colliders
        // keeps the two entries apart.
        for (const Collider* ca : ea->colliders) {
            for (const Collider* cb : eb->colliders) {
                if (Ignoring(ca, cb)) return false;
            }
        }
    }
    return true;
}

// --- stepping ---

void PhysicsWorld::Impl::RefreshDynamicList() {
    // Costs nothing while no entry has come or gone, so callers can ask before each walk.
    if (!dynamicListStale) return;
    dynamicEntries.clear();
    for (auto& e : entries) {
        if (e->kind == EntryKind::Dynamic) dynamicEntries.push_back(e.get());
    }
    dynamicListStale = false;
}

void PhysicsWorld::Impl::SyncEntry(PhysicsEntry& e) {
    Transform& t = e.object->Transform();
    const uint64_t version = t.PoseVersion();
    // Unchanged since the service last read or wrote it: the body already has this pose.
    if (version == e.seenVersion) return;
    e.seenVersion = version;
    const glm::mat4& m = t.LocalToWorld();
    // The tolerance keeps rounding in the scale from causing rebuilds.
    if (glm::any(glm::greaterThan(glm::abs(AbsScale(t) - e.builtScale), glm::vec3(1e-4f)))) {
        Rebuild(*e.object);  // new shapes for the new scale
        // Rebuild has deleted this entry and placed its successor at the current pose, so nothing
        // may use it from here on.
        return;
    }
    btTransform pose(ToBt(glm::normalize(t.Rotation())), ToBt(glm::vec3(m[3])));
    if (e.kind == EntryKind::Controller) {
        pose.setRotation(btQuaternion::getIdentity());
        pose.setOrigin(ToBt(t.TransformPoint(e.colliders.front()->center)));
    }
    e.co->setWorldTransform(pose);
    if (e.kind == EntryKind::Dynamic) {
        e.RigidBody()->setInterpolationWorldTransform(pose);
        // A body moved by hand may have lost its support, so it must wake to fall or settle.
        e.RigidBody()->activate(true);
        e.goodTransform = pose;
        e.previousPose = pose;  // a teleport is not blended
    }
    // The broadphase box must follow at once, or queries made before the next step would look in
    // the old place.
    dynamics->updateSingleAabb(e.co.get());
}

void PhysicsWorld::SyncTransforms() {
    impl_->Sync(false);
}

void PhysicsWorld::Impl::Sync(bool scenery) {
    // Rebuilding (a changed scale) may reorder the entries: walk by index and check.
    for (size_t i = 0; i < entries.size(); ++i) {
        if (scenery || !entries[i]->object->IsStatic()) SyncEntry(*entries[i]);
    }
}

void PhysicsWorld::Impl::WriteBack(PhysicsEntry& e) {
    btRigidBody* body = e.RigidBody();
    // A sleeping body has not moved, so its transform is left alone and its version does not
    // change.
    if (body->getActivationState() == ISLAND_SLEEPING) return;
    const btTransform& pose = body->getWorldTransform();
    if (!Finite(pose.getOrigin()) || !Finite(body->getLinearVelocity()) ||
        !Finite(body->getAngularVelocity()) || !Finite(pose.getRotation().getAxis())) {
        // Reported once per entry, so a body that keeps failing does not flood the log.
        if (!e.badReported) {
            Log::Error(
                "Rigidbody on \"{}\": its position or velocity became non-finite; it is "
                "put back to its last good state",
                ObjectPath(*e.object));
            e.badReported = true;
        }
        body->setWorldTransform(e.goodTransform);
        body->setInterpolationWorldTransform(e.goodTransform);
        body->setLinearVelocity(e.goodVelocity);
        body->setAngularVelocity(e.goodAngular);
        body->clearForces();
        // Leaves before the good state is stored, so bad numbers never replace it.
        return;
    }
    e.goodTransform = pose;
    e.goodVelocity = body->getLinearVelocity();
    e.goodAngular = body->getAngularVelocity();
    Transform& t = e.object->Transform();
    t.SetPositionAndRotation(ToGlm(pose.getOrigin()), ToGlm(pose.getRotation()));
    // Without this, the next SyncEntry would take the write for a move by hand and reset the body
    // to it.
    e.seenVersion = t.PoseVersion();
}

void PhysicsWorld::Impl::Blend(PhysicsEntry& e, float alpha) {
    btRigidBody* body = e.RigidBody();
    if (!e.body->interpolate || body->getActivationState() == ISLAND_SLEEPING) return;
    Transform& t = e.object->Transform();
    if (t.PoseVersion() != e.seenVersion) return;  // moved by hand since: that pose wins
    const btTransform& now = body->getWorldTransform();
    // With x at 1 before the step and 3 after it, alpha 0.25 shows 1.5. Only the transform gets
    // this; the body keeps its real pose.
    const btVector3 p = e.previousPose.getOrigin().lerp(now.getOrigin(), alpha);
    const btQuaternion q = e.previousPose.getRotation().slerp(now.getRotation(), alpha);
    t.SetPositionAndRotation(ToGlm(p), ToGlm(q));
    // Keeps the blended pose from being copied back into the body at the next sync.
    e.seenVersion = t.PoseVersion();
}

void PhysicsWorld::BlendPoses(float alpha) {
    Impl& s = *impl_;
    s.RefreshDynamicList();
    for (PhysicsEntry* e : s.dynamicEntries) s.Blend(*e, alpha);
}

void PhysicsWorld::Simulate(float dt) {
    Impl& s = *impl_;
    // Comes before the list is refreshed, as a changed scale rebuilds entries and would leave dead
    // pointers in it.
    s.Sync(true);
    s.RefreshDynamicList();
    for (PhysicsEntry* e : s.dynamicEntries) {
        // Mass and shape inertia must be current before LimitSpin predicts the spin from them.
        s.ApplyBodySettings(*e, dt);
        s.LimitSpin(*e, dt);
        // Taken just before the step: this pose is where Blend starts from.
        e->previousPose = e->RigidBody()->getWorldTransform();
        e->preStepVelocity = e->RigidBody()->getLinearVelocity();
        e->preStepAngular = e->RigidBody()->getAngularVelocity();
    }
    // With zero substeps Bullet advances once by exactly dt and does no interpolation of its own;
    // BlendPoses does that part.
    s.dynamics->stepSimulation(dt, 0, dt);
    s.RefreshDynamicList();
    for (PhysicsEntry* e : s.dynamicEntries) s.WriteBack(*e);
    // Only collects the contacts of this step; DeliverContacts calls the hooks later, from its own
    // phase.
    s.GatherContacts();
}

}  // namespace engine
