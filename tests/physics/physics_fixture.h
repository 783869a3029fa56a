#pragma once
// Small physics scenes built in code: boxes, spheres and bodies placed by one call each, and a
// component that records its trigger and collision hooks.

#include "platform/engine/engine.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/register_physics_components.h"
#include "platform/physics/rigidbody.h"
#include "tests/engine/engine_fixture.h"

#include <gmock/gmock.h>

#include <string>

namespace physicstest {

/// Records "Name.TriggerEnter(Other)" and friends into enginetest::Calls().
class ContactLog : public engine::Component {
  public:
    void OnTriggerEnter(engine::Collider& o) override { Note("TriggerEnter", o.Object()); }
    void OnTriggerStay(engine::Collider& o) override { Note("TriggerStay", o.Object()); }
    void OnTriggerExit(engine::Collider& o) override { Note("TriggerExit", o.Object()); }
    void OnCollisionEnter(engine::Collision& c) override {
        Note("CollisionEnter", *c.object);
        lastEnter = c;
    }
    void OnCollisionStay(engine::Collision& c) override { Note("CollisionStay", *c.object); }
    void OnCollisionExit(engine::Collision& c) override { Note("CollisionExit", *c.object); }
    static void Describe(engine::TypeBuilder<ContactLog>& t) { t.Name("Test.ContactLog"); }

    bool skipStay = true;  ///< stays are many: leave them out unless asked
    engine::Collision lastEnter;

  private:
    void Note(const char* what, engine::SceneObject& other) {
        if (skipStay && std::string_view(what).ends_with("Stay")) return;
        enginetest::Calls().push_back(Object().Name() + "." + what + "(" + other.Name() + ")");
    }
};

class PhysicsTest : public enginetest::EngineTest {
  protected:
    PhysicsTest() {
        engine::RegisterPhysicsComponents(world().GetRegistry());
        world().GetRegistry().Register<ContactLog>();
    }

    engine::PhysicsWorld& physics() { return engine::PhysicsWorld::Of(world()); }

    /// A box collider at a position (static unless given a body afterwards).
    engine::BoxCollider* Box(const std::string& name, glm::vec3 position, glm::vec3 size,
                             int layer = 0) {
        engine::SceneObject* o = world().CreateObject(name);
        o->SetLayer(layer);
        o->Transform().SetPosition(position);
        auto* box = o->AddComponent<engine::BoxCollider>();
        box->size = size;
        physics().Add(*box);  // the size changed after OnEnable
        return box;
    }

    /// A ground slab 40 x 1 x 40 whose top is at y = 0.
    engine::BoxCollider* Ground() { return Box("Ground", {0, -0.5f, 0}, {40, 1, 40}); }

    /// A dynamic body with a sphere of `radius`.
    engine::Rigidbody* Ball(const std::string& name, glm::vec3 position, float radius = 0.5f) {
        engine::SceneObject* o = world().CreateObject(name);
        o->Transform().SetPosition(position);
        auto* sphere = o->AddComponent<engine::SphereCollider>();
        sphere->radius = radius;
        return o->AddComponent<engine::Rigidbody>();
    }

    /// Runs fixed steps worth `seconds` of 1/50 s frames (one step each).
    void Seconds(float seconds) {
        const int n = int(seconds * 50 + 0.5f);
        for (int i = 0; i < n; ++i) world().Step(0.02f);
    }
};

}  // namespace physicstest
