/*
 * Turns off collisions between a thrown object and its thrower, and turns them on again when the
 * object is destroyed. The list of collider pairs links the two steps.
 */
#include "heroes/thrown_thing.h"

#include "platform/engine/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"

void ThrownThing::PassThrough(engine::SceneObject& thrower) {
    std::vector<engine::Collider*> mine, theirs;
    Object().GetComponentsInChildren(mine, true);
    thrower.GetComponentsInChildren(theirs, true);
    engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(GetWorld());
    for (engine::Collider* a : mine) {
        for (engine::Collider* b : theirs) {
            physics.IgnoreCollision(*a, *b);
            // Two own colliders against three of the thrower's give six pairs, kept as handles for
            // OnDestroy.
            pairs_.emplace_back(a, b);
        }
    }
}

void ThrownThing::OnDestroy() {
    // The pairs are kept by collider slot: a collider made later in the same slot must not
    // inherit them.
    if (engine::PhysicsWorld* physics = engine::PhysicsWorld::Find(GetWorld())) {
        // Either collider may be gone by now; its handle then tests false and the pair is skipped.
        for (auto& [a, b] : pairs_) {
            if (a && b) physics->IgnoreCollision(*a, *b, false);
        }
    }
    pairs_.clear();
}

void ThrownThing::Describe(engine::TypeBuilder<ThrownThing>& t) {
    t.Name("ThrownThing");
}
