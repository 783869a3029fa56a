// Trigger and collision hooks: which collider pairs touch after each step, compared with the
// step before, delivered as enter / stay / exit to every live component of both objects.

#include "platform/engine/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_impl.h"
#include "platform/physics/rigidbody.h"

#include <algorithm>

namespace engine {

using detail::ContactEvent;
using detail::ContactEventKind;
using detail::ContactPair;
using detail::PhysicsEntry;
using detail::ToGlm;

namespace {

// Points closer than this count as touching (Bullet keeps them a little beyond contact).
constexpr float kTouching = 0.01f;

// A body's velocity at a point as it was before the step (after it the solver has stopped it).
glm::vec3 VelocityAt(const PhysicsEntry& e, const btVector3& point) {
    // Anything but a dynamic body counts as standing still.
    if (e.kind != detail::EntryKind::Dynamic) return glm::vec3(0.0f);
    const btVector3 r = point - e.RigidBody()->getCenterOfMassPosition();
    // Spin adds its cross product with the offset from the centre of mass: a spin of (0, 0, 2) at
    // offset (1, 0, 0) adds (0, 2, 0).
    return ToGlm(e.preStepVelocity + e.preStepAngular.cross(r));
}

// The other side as `self`'s hooks see it.
Collision Flipped(const Collision& forA, Collider& a) {
    // Points and separations hold for both sides; the other party, the velocity and the normals
    // have to be turned round.
    Collision c = forA;
    c.collider = &a;
    c.rigidbody = a.AttachedRigidbody();
    c.object = &a.Object();
    c.relativeVelocity = -forA.relativeVelocity;
    for (int i = 0; i < c.contactCount; ++i) c.contacts[i].normal = -c.contacts[i].normal;
    return c;
}

template <class Call>
void ForEachLiveComponent(SceneObject& object, const Call& call) {
    // Hooks may add components: read the count once.
    const size_t n = object.ComponentCount();
    // The current count is tested too, because a hook may remove components and leave fewer than
    // n.
    for (size_t i = 0; i < n && i < object.ComponentCount(); ++i) {
        Component* c = object.ComponentAt(i);
        // Tested just before the call, so a component that an earlier hook disabled is passed
        // over.
        if (c->IsActiveAndEnabled()) call(*c);
    }
}

void Announce(ContactEventKind kind, bool trigger, Collider& self, Collider& other,
              Collision& collision) {
    ForEachLiveComponent(self.Object(), [&](Component& c) {
        if (trigger) {
            if (kind == ContactEventKind::Enter) c.OnTriggerEnter(other);
            if (kind == ContactEventKind::Stay) c.OnTriggerStay(other);
            if (kind == ContactEventKind::Exit) c.OnTriggerExit(other);
        } else {
            if (kind == ContactEventKind::Enter) c.OnCollisionEnter(collision);
            if (kind == ContactEventKind::Stay) c.OnCollisionStay(collision);
            if (kind == ContactEventKind::Exit) c.OnCollisionExit(collision);
        }
    });
}

}  // namespace

// Builds nextPairs from the touching manifolds, then walks it beside the last step's pairs to
// record events. No hook runs here; DeliverContacts sends the events afterwards.
void PhysicsWorld::Impl::GatherContacts() {
    nextPairs.clear();
    const int n = dispatcher->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        const PhysicsEntry* e0 = detail::EntryOf(m->getBody0());
        const PhysicsEntry* e1 = detail::EntryOf(m->getBody1());
        if (!e0 || !e1) continue;
        // A manifold may hold only points that are still apart, so one point nearer than kTouching
        // is needed for the pair to count.
        int touching = -1;
        for (int p = 0; p < points; ++p) {
            if (m->getContactPoint(p).getDistance() < kTouching) {
                touching = p;
                break;
            }
        }
        if (touching < 0) continue;
        const btManifoldPoint& first = m->getContactPoint(touching);
        // An entry can hold several colliders, so the touching point's index picks the one
        // concerned.
        Collider* c0 = e0->ColliderAt(first.m_index0);
        Collider* c1 = e1->ColliderAt(first.m_index1);
        if (!c0 || !c1) continue;
        // Side a is the one with the lower slot.
        const bool swap = c0->HandleSlot().index > c1->HandleSlot().index;
        // With slots 7 and 3, the collider in slot 3 becomes a whichever body Bullet lists first,
        // so a pair keeps its sides from step to step.
        Collider* a = swap ? c1 : c0;
        Collider* b = swap ? c0 : c1;
        const PhysicsEntry* ea = swap ? e1 : e0;
        const PhysicsEntry* eb = swap ? e0 : e1;
        ContactPair pair;
        pair.key = detail::PairKey(*a, *b);
        pair.a = a;
        pair.b = b;
        // One trigger makes the whole pair a trigger pair, which carries no contact points or
        // velocity.
        pair.trigger = ea->IsTrigger() || eb->IsTrigger();
        Collision& c = pair.forA;
        c.collider = b;
        c.rigidbody = eb->body;
        c.object = &b->Object();
        if (!pair.trigger) {
            for (int p = 0; p < points && c.contactCount < Collision::kMaxContacts; ++p) {
                const btManifoldPoint& mp = m->getContactPoint(p);
                ContactPoint& out = c.contacts[c.contactCount++];
                // Bullet's normal points from body1 to body0; the point is midway between the
                // two surfaces.
                out.point = ToGlm((mp.getPositionWorldOnA() + mp.getPositionWorldOnB()) * 0.5f);
                // After the swap is allowed for, the normal points from b towards a; Flipped
                // reverses it for b's hooks.
                out.normal = ToGlm(swap ? -mp.m_normalWorldOnB : mp.m_normalWorldOnB);
                out.separation = mp.getDistance();
            }
            const btVector3 at = first.getPositionWorldOnB();
            // This is b's velocity as seen from a: if a falls at -5 onto a resting b, the result
            // is +5 upwards.
            c.relativeVelocity = VelocityAt(*eb, at) - VelocityAt(*ea, at);
        }
        nextPairs.push_back(pair);
    }
    // The order is needed twice: unique only drops neighbouring duplicates, and the comparison
    // below expects both lists to be sorted by key.
    std::sort(nextPairs.begin(), nextPairs.end(),
              [](const ContactPair& x, const ContactPair& y) { return x.key < y.key; });
    nextPairs.erase(
        std::unique(nextPairs.begin(), nextPairs.end(),
                    [](const ContactPair& x, const ContactPair& y) { return x.key == y.key; }),
        nextPairs.end());

    // Compare with the last step: new pairs enter, kept ones stay, missing ones exit.
    events.clear();
    // Here i walks the last step's pairs and j the new ones. Old keys 2 and 5 against new keys 5
    // and 9 give an exit for 2, a stay for 5 and an enter for 9.
    size_t i = 0, j = 0;
    while (i < pairs.size() || j < nextPairs.size()) {
        // DeliverExitsOf has already ended this pair, so if it still touches it enters afresh.
        if (i < pairs.size() && pairs[i].dead) {
            ++i;
            continue;
        }
        if (j == nextPairs.size() || (i < pairs.size() && pairs[i].key < nextPairs[j].key)) {
            // The event carries a copy, since the old pair will no longer be in pairs at delivery.
            // A pair whose enter was never delivered gets no exit.
            if (pairs[i].announced) events.push_back({ContactEventKind::Exit, 0, pairs[i]});
            ++i;
        } else if (i == pairs.size() || nextPairs[j].key < pairs[i].key) {
            events.push_back({ContactEventKind::Enter, j, {}});
            ++j;
        } else {
            if (pairs[i].trigger != nextPairs[j].trigger) {  // switched kind: leave, then enter
                if (pairs[i].announced) events.push_back({ContactEventKind::Exit, 0, pairs[i]});
                events.push_back({ContactEventKind::Enter, j, {}});
            } else {
                // A pair whose enter could not be delivered, for instance because one side was
                // disabled, is given Enter again on the next step instead of Stay.
                nextPairs[j].announced = pairs[i].announced;
                events.push_back(
                    {pairs[i].announced ? ContactEventKind::Stay : ContactEventKind::Enter, j, {}});
            }
            ++i;
            ++j;
        }
    }
    // Enter and Stay events hold indices into nextPairs, which become indices into pairs through
    // this swap.
    pairs.swap(nextPairs);
}

void PhysicsWorld::DeliverContacts() {
    Impl& s = *impl_;
    ++s.delivering;
    // Hooks may add, remove or move colliders: events are read by index, pairs are only marked.
    for (size_t i = 0; i < s.events.size(); ++i) s.Deliver(s.events[i]);
    s.events.clear();
    --s.delivering;
}

void PhysicsWorld::Impl::Deliver(const ContactEvent& event) {
    if (event.kind == ContactEventKind::Exit) {
        Collider* a = event.old.a.Get();
        Collider* b = event.old.b.Get();
        // Each side's hook needs the other collider, so if either is gone neither side is told.
        if (!a || !b) return;
        Collision forA = event.old.forA;
        forA.contactCount = 0;
        Collision forB = Flipped(forA, *a);
        // Each side is tested separately: a disabled collider hears nothing, but the other one
        // still gets its exit.
        if (a->IsActiveAndEnabled()) Announce(event.kind, event.old.trigger, *a, *b, forA);
        if (b->IsActiveAndEnabled()) Announce(event.kind, event.old.trigger, *b, *a, forB);
        return;
    }
    if (event.pair >= pairs.size()) return;
    // This reference is read again after a's hooks have run, so nothing they call may resize
    // pairs.
    ContactPair& pair = pairs[event.pair];
    Collider* a = pair.a.Get();
    Collider* b = pair.b.Get();
    if (pair.dead || !a || !b || !a->IsActiveAndEnabled() || !b->IsActiveAndEnabled()) return;
    // Set before the hooks run, so that if one of them takes a collider away, DeliverExitsOf finds
    // the pair announced and sends the exit.
    pair.announced = true;
    Collision forA = pair.forA;
    // Made before a's hooks run, since they may change or remove what it is built from.
    Collision forB = Flipped(forA, *a);
    Announce(event.kind, pair.trigger, *a, *b, forA);
    if (pair.dead || !b->IsActiveAndEnabled()) return;  // a's hook took b away (exit sent)
    Announce(event.kind, pair.trigger, *b, *a, forB);
}

// Ends the pairs of `leaving` at once, without waiting for the next comparison. The other side is
// told if it is enabled; `itselfToo` decides whether the leaving side is told as well.
void PhysicsWorld::Impl::DeliverExitsOf(Collider& leaving, bool itselfToo) {
    for (size_t i = 0; i < pairs.size(); ++i) {
        ContactPair& pair = pairs[i];
        if (pair.dead) continue;
        Collider* a = pair.a.Get();
        Collider* b = pair.b.Get();
        if (a != &leaving && b != &leaving) continue;
        // Marked before any hook runs, so a nested call skips this pair and cannot send its exit
        // twice. The entry stays in place, which keeps the indices held by waiting events valid.
        pair.dead = true;
        if (!pair.announced || !a || !b) continue;
        Collision forA = pair.forA;
        forA.contactCount = 0;
        Collision forB = Flipped(forA, *a);
        if ((a != &leaving || itselfToo) && a->IsActiveAndEnabled())
            Announce(ContactEventKind::Exit, pair.trigger, *a, *b, forA);
        if ((b != &leaving || itselfToo) && b->IsActiveAndEnabled())
            Announce(ContactEventKind::Exit, pair.trigger, *b, *a, forB);
    }
}

}  // namespace engine
