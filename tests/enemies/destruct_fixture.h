#pragma once
// Small scenes of destructibles and pick-ups: a ground slab, a breakable building built like
// the city's (facade part, body collider, inactive "DesGroup" of physics pieces), and a hero
// volume tagged "Player" that can be walked about.

#include <vector>

#include "enemies/building_broken.h"
#include "enemies/building_ctrl.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/register_physics_components.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/components/mesh_renderer.h"
#include "platform/render/register_render_components.h"
#include "tests/enemies/spawner_fixture.h"

namespace SpawnerTest {

// Records the hits and "Broken" messages its object takes.
class DamageLog : public engine::Component {
  public:
    std::vector<int> hits;
    int broken = 0;
    void BeAttack(int damage) { hits.push_back(damage); }
    void Broken() { ++broken; }
    static void Describe(engine::TypeBuilder<DamageLog>& t) {
        t.Name("SpawnerTest.DamageLog");
        t.Method("BeAttack", &DamageLog::BeAttack).Method("Broken", &DamageLog::Broken);
    }
};

}  // namespace SpawnerTest

namespace spawnertest {

using SpawnerTest::DamageLog;

// Registered before the core fixture loads the configuration asset, which names the coin
// template and so needs its components to read it.
struct DestructComponents {
    DestructComponents() {
        RegisterEnemiesComponents(engine::Registry::Global());  // projectiles and blasts too
        engine::RegisterPhysicsComponents(engine::Registry::Global());
        engine::RegisterRenderComponents(engine::Registry::Global());
        engine::Registry::Global().Register<DamageLog>();
    }
};

class DestructTest : private DestructComponents, public SpawnerTestBase {
  public:
    /// A breakable building and its parts.
    struct Building {
        engine::SceneObject* root = nullptr;
        engine::SceneObject* facade = nullptr;
        engine::SceneObject* desGroup = nullptr;
        engine::BoxCollider* body = nullptr;
        BuildingCtrl* ctrl = nullptr;
        std::vector<engine::Rigidbody*> pieces;
    };

  protected:
    DestructTest() {
        engine::SceneObject* ground = world().CreateObject("Ground");
        ground->Transform().SetPosition({0, -0.5f, 0});
        SetBox(*ground->AddComponent<engine::BoxCollider>(), {200, 1, 200});
    }

    /// A 10 x 20 x 10 m building at `at` falling into four stacked pieces.
    Building MakeBuilding(glm::vec3 at, const char* tag = "BuildingCanBroken") {
        Building b;
        b.root = world().CreateObject("Tower");
        b.root->SetTag(tag);
        b.root->Transform().SetPosition(at);
        b.body = b.root->AddComponent<engine::BoxCollider>();
        b.body->center = {0, 10, 0};
        SetBox(*b.body, {10, 20, 10});
        b.facade = Child(*b.root, "Facade", {0, 0, 0});
        b.facade->AddComponent<engine::MeshRenderer>();
        b.desGroup = Child(*b.root, "DesGroup", {0, 0, 0});
        for (int i = 0; i < 4; ++i) {
            engine::SceneObject* p =
                Child(*b.desGroup, "Piece", {i % 2 ? 2.5f : -2.5f, 5.0f + 10.0f * float(i / 2), 0});
            SetBox(*p->AddComponent<engine::BoxCollider>(), {4.8f, 9.8f, 9.8f});
            b.pieces.push_back(p->AddComponent<engine::Rigidbody>());
        }
        b.desGroup->SetActive(false);
        b.desGroup->AddComponent<BuildingBroken>();
        b.ctrl = b.root->AddComponent<BuildingCtrl>();
        return b;
    }

    /// Gives `o` a kinematic capsule that triggers meet and puts it at `at`.
    engine::SceneObject* Volume(engine::SceneObject& o, glm::vec3 at) {
        o.Transform().SetPosition(at);
        auto* capsule = o.AddComponent<engine::CapsuleCollider>();
        capsule->center = {0, 1, 0};
        engine::PhysicsWorld::Of(world()).Add(*capsule);
        o.AddComponent<engine::Rigidbody>()->isKinematic = true;
        return &o;
    }
    /// The hero as a volume tagged "Player".
    engine::SceneObject* HeroVolume(glm::vec3 at) { return Volume(hero(), at); }
    /// A tagged volume at `at` that logs the hits it takes.
    DamageLog* Target(const char* tag, glm::vec3 at) {
        engine::SceneObject* o = world().CreateObject(tag);
        o->SetTag(tag);
        Volume(*o, at);
        return o->AddComponent<DamageLog>();
    }

    int Crime() { return Vars().playerConfig.playerCirValue; }
    int Coins() { return Vars().playerConfig.coin; }

  private:
    engine::SceneObject* Child(engine::SceneObject& parent, const char* name, glm::vec3 at) {
        engine::SceneObject* o = world().CreateObject(name);
        o->Transform().SetParent(&parent.Transform(), false);
        o->Transform().SetLocalPosition(at);
        return o;
    }
    void SetBox(engine::BoxCollider& box, glm::vec3 size) {
        box.size = size;
        engine::PhysicsWorld::Of(world()).Add(box);  // rebuilt with the size set after enabling
    }
};

}  // namespace spawnertest
