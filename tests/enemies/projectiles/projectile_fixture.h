#pragma once
// Small firing ranges built in code: a hero, tagged targets that count the hits they get,
// rounds and shells given a velocity, and test templates for effects and missiles.

#include <string>
#include <vector>

#include "core/game_manager.h"
#include "enemies/enemies_components.h"
#include "platform/engine/type_builder.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/register_physics_components.h"
#include "platform/physics/rigidbody.h"
#include "tests/core/core_fixture.h"

namespace projtest {

/// Counts the hit messages an object receives, the damage they carry, and camera shakes.
class HitCounter : public engine::Component {
  public:
    int hits = 0;
    int damage = 0;
    int bulletHits = 0;
    int shakes = 0;
    void ShakeCamera() { ++shakes; }
    void BeAttack(int amount) {
        ++hits;
        damage += amount;
    }
    void BeBullectAttack(int amount) {
        ++bulletHits;
        damage += amount;
    }
    static void Describe(engine::TypeBuilder<HitCounter>& t) {
        t.Name("ProjectileTest.HitCounter")
            .Method("BeAttack", &HitCounter::BeAttack)
            .Method("BeBullectAttack", &HitCounter::BeBullectAttack)
            .Method("ShakeCamera", &HitCounter::ShakeCamera);
    }
};

class ProjectileTest : public coretest::CoreTest {
  protected:
    ProjectileTest() {
        auto& registry = engine::Registry::Global();
        engine::RegisterPhysicsComponents(registry);
        RegisterEnemiesComponents(registry);
        registry.Register<HitCounter>();
        Vars().playerConfig.defcultHP = 100;
        Vars().playerConfig.HP = 100;
        // Effects the projectiles leave: named so that a test can find them.
        WriteAsset("templates/Test/Impact.json", R"({"object": {"name": "Impact", "tag": "FX"}})");
        WriteAsset("templates/Test/Blast.json", R"({"object": {"name": "Blast", "tag": "FX"}})");
        WriteAsset("templates/Test/Missile.json", R"({"object": {"name": "Missile",
            "components": [{"type": "Rigidbody", "fields": {"useGravity": false}}]}})");
    }

    BaseMonoManager::GameManager& game() { return *BaseMonoManager::GameManager::Instance(); }
    static int HP() { return Vars().playerConfig.HP; }

    /// Runs frames covering `seconds` of game time (1/60 s each).
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }

    /// A static box tagged `tag` that counts its hits.
    HitCounter* Target(const char* tag, glm::vec3 position, glm::vec3 size = glm::vec3(1, 2, 1)) {
        engine::SceneObject* o = world().CreateObject(tag);
        o->SetTag(tag);
        o->Transform().SetPosition(position);
        o->AddComponent<engine::BoxCollider>()->size = size;
        engine::PhysicsWorld::Of(world()).Add(*o->GetComponent<engine::BoxCollider>());
        return o->AddComponent<HitCounter>();
    }

    /// The hero: a "Player" box that the game manager knows.
    engine::SceneObject* Hero(glm::vec3 position) {
        engine::SceneObject* hero = &Target("Player", position)->Object();
        game().SetPlayer(hero);
        return hero;
    }

    /// An object flying at `velocity` without gravity, with a sphere collider.
    engine::Rigidbody* Flyer(const char* name, glm::vec3 position, glm::vec3 velocity, bool trigger,
                             float radius = 0.05f) {
        engine::SceneObject* o = world().CreateObject(name);
        o->Transform().SetPosition(position);
        auto* sphere = o->AddComponent<engine::SphereCollider>();
        sphere->radius = radius;
        sphere->isTrigger = trigger;
        auto* body = o->AddComponent<engine::Rigidbody>();
        body->useGravity = false;
        engine::PhysicsWorld::Of(world()).Add(*body);
        body->SetVelocity(velocity);
        return body;
    }

    /// Live objects named `name` (roots and below), in hierarchy order.
    std::vector<engine::SceneObject*> Named(const std::string& name) {
        std::vector<engine::SceneObject*> out;
        for (engine::SceneObject* root : world().Roots()) Collect(*root, name, out);
        return out;
    }

  private:
    static void Collect(engine::SceneObject& o, const std::string& name,
                        std::vector<engine::SceneObject*>& out) {
        if (o.Name() == name && !o.IsDestroyPending()) out.push_back(&o);
        for (engine::Transform* child : o.Transform().Children())
            Collect(child->Object(), name, out);
    }
};

}  // namespace projtest
