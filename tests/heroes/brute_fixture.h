#pragma once
// A scene for the brute's fights: the manager, a ground slab, and helpers that place enemy and
// car probes (registered with the manager), grabbable props and a tank to tear a barrel from.

#include "core/game_manager.h"
#include "enemies/artical_tag.h"
#include "heroes/hold_game_object.h"
#include "platform/audio/register_audio_components.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/register_physics_components.h"
#include "platform/physics/rigidbody.h"
#include "tests/heroes/hero_fixture.h"

namespace brutetest {

/// Counts "BeAttackTerminates" (a tank whose barrel is torn off).
class TearProbe : public engine::Component {
  public:
    int calls = 0;
    void BeAttackTerminates() { ++calls; }
    static void Describe(engine::TypeBuilder<TearProbe>& t) {
        t.Name("BruteTest.TearProbe").Method("BeAttackTerminates", &TearProbe::BeAttackTerminates);
    }
};

class BruteScene : public herotest::HeroTest {
  protected:
    BruteScene() {
        engine::RegisterPhysicsComponents(engine::Registry::Global());
        engine::RegisterAudioComponents(engine::Registry::Global());  // hit and miss sounds
        engine::Registry::Global().Register<TearProbe>();
        manager_ =
            world().CreateObject("GameManager")->AddComponent<BaseMonoManager::GameManager>();
        engine::SceneObject* ground = world().CreateObject("Ground");
        ground->Transform().SetPosition({0, -0.5f, 0});
        auto* floor = ground->AddComponent<engine::BoxCollider>();
        floor->size = {400, 1, 400};
        Rebuild(*floor);
    }

    BaseMonoManager::GameManager& Manager() { return *manager_; }
    void Seconds(float s) { Frames(int(s * 60 + 0.5f)); }

    /// The hero's root at the origin facing +z: capsule controller and body, tagged Player.
    engine::SceneObject* MakeHeroRoot() {
        engine::SceneObject* hero = world().CreateObject("Hero");
        hero->SetTag("Player");
        hero->AddComponent<engine::CharacterController>()->center = {0, 1, 0};
        hero->AddComponent<engine::Rigidbody>();
        manager_->SetPlayer(hero);
        return hero;
    }

    /// The modular brute's grab sensor: a kinematic trigger box "CatchCube" in front of `hero`.
    HoldGameObject* MakeCatchCube(engine::SceneObject& hero) {
        engine::SceneObject* cube = world().CreateObject("CatchCube");
        cube->Transform().SetParent(&hero.Transform(), false);
        cube->AddComponent<engine::Rigidbody>()->isKinematic = true;
        auto* box = cube->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        box->size = {1.6f, 2, 1.6f};
        box->center = {0, 1, 1.2f};
        Rebuild(*box);
        return cube->AddComponent<HoldGameObject>();
    }

    /// An enemy probe (no collider) registered with the manager.
    herotest::HitProbe* Enemy(glm::vec3 at) { return Registered(Target("Enemy", at), false); }
    /// A car probe (no collider) registered with the manager.
    herotest::HitProbe* Car(glm::vec3 at) { return Registered(Target("Car", at), true); }
    /// An enemy probe with a solid box that a thrown prop can strike.
    herotest::HitProbe* SolidEnemy(glm::vec3 at) {
        herotest::HitProbe* probe = Enemy(at);
        auto* box = probe->Object().AddComponent<engine::BoxCollider>();
        box->size = {2, 2, 1};
        Rebuild(*box);
        return probe;
    }
    /// A grabbable prop standing at `at`: a tall box with its ArticalTag.
    engine::SceneObject* Prop(const char* name, glm::vec3 at, ArticlesType type) {
        engine::SceneObject* prop = world().CreateObject(name);
        prop->SetTag("Prop");
        prop->Transform().SetPosition(at);
        auto* box = prop->AddComponent<engine::BoxCollider>();
        box->size = {0.3f, 2.0f, 0.3f};
        box->center = {0, 1, 0};
        Rebuild(*box);
        auto* tag = prop->AddComponent<ArticalTag>();
        tag->isGrabable = true;
        tag->articalType = type;
        made_.push_back(prop);
        return prop;
    }
    /// Puts `barrel` on a tank's "Turret" (the tank counts the tear-offs it is told of).
    TearProbe* MountOnTank(engine::SceneObject& barrel) {
        engine::SceneObject* tank = world().CreateObject("Tank");
        tank->Transform().SetPosition(barrel.Transform().Position() + glm::vec3(0, 0, 1));
        engine::SceneObject* turret = world().CreateObject("Turret");
        turret->Transform().SetParent(&tank->Transform(), false);
        barrel.Transform().SetParent(&turret->Transform(), true);
        made_.push_back(tank);
        return tank->AddComponent<TearProbe>();
    }
    /// Registers an object as an enemy or a car.
    void Register(engine::SceneObject& o, bool car) {
        if (car) {
            manager_->AddCar(&o);
        } else {
            manager_->AddEnemy(&o);
        }
    }
    /// Removes every probe and prop made so far.
    void Clear() {
        for (auto& o : made_) {
            if (o) world().Destroy(o.Get());
        }
        made_.clear();
        manager_->enemyList.clear();
        manager_->carList.clear();
        Frames();
    }

  private:
    // A collider is built as it is enabled: one resized after that is built again.
    void Rebuild(engine::Collider& c) { engine::PhysicsWorld::Of(world()).Add(c); }
    herotest::HitProbe* Registered(herotest::HitProbe* probe, bool car) {
        Register(probe->Object(), car);
        made_.push_back(&probe->Object());
        return probe;
    }

    BaseMonoManager::GameManager* manager_ = nullptr;
    std::vector<engine::Handle<engine::SceneObject>> made_;
};

}  // namespace brutetest
