#pragma once
// Small traffic scenes: a camera at the origin looking along +x (far plane 100), paths of
// waypoints whose markers it may see, and cars built in code the way the car templates are:
// a "Car" tagged box on a frozen body, a navigation agent, the driver with its "Forward" probe,
// CarCtrl with four effects under "Export", an ArticalTag and a visible model child.

#include <string>
#include <vector>

#include "core/game_manager.h"
#include "enemies/artical_tag.h"
#include "enemies/enemies_components.h"
#include "enemies/road_point.h"
#include "modes/modes_components.h"
#include "modes/traffic/car_ctrl.h"
#include "modes/traffic/traffic_car.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_mesh_settings.h"
#include "platform/nav/register_nav_components.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/register_physics_components.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/components/camera.h"
#include "platform/render/components/mesh_renderer.h"
#include "platform/render/register_render_components.h"
#include "tests/core/core_fixture.h"

namespace traffictest {

using BaseMonoManager::GameManager;

class TrafficTest : public coretest::CoreTest {
  protected:
    TrafficTest() {
        auto& registry = engine::Registry::Global();
        engine::RegisterRenderComponents(registry);
        engine::RegisterPhysicsComponents(registry);
        engine::RegisterNavComponents(registry);
        RegisterEnemiesComponents(registry);
        RegisterModesComponents(registry);
        Vars().playerConfig.playerExpLvUp = {1000, 2000};
        Vars().playerConfig.playerCirValueLvUp = {1000, 2000};
        game().GameMode = GameType::GTA_GAME;
        eye = world().CreateObject("Eye");
        eye->Transform().SetEulerAngles({0, 90, 0});
        eye->AddComponent<engine::Camera>()->farClipPlane = 100.0f;
    }

    GameManager& game() { return *GameManager::Instance(); }

    /// Runs frames covering `seconds` of game time.
    void Seconds(float seconds) { Frames(static_cast<int>(std::lround(seconds * 60.0f))); }

    /// A waypoint with a marker the camera sees while it is in front (x > 0.3).
    engine::SceneObject* Waypoint(engine::SceneObject& path, glm::vec3 at) {
        engine::SceneObject* p = world().CreateObject("WayPoint");
        p->Transform().SetParent(&path.Transform());
        p->Transform().SetPosition(at);
        p->AddComponent<engine::MeshRenderer>();
        p->AddComponent<RoadPoint>();
        return p;
    }

    /// A path object holding waypoints at these positions.
    engine::SceneObject* Path(const std::vector<glm::vec3>& points,
                              engine::SceneObject* parent = nullptr) {
        engine::SceneObject* path = world().CreateObject("_01");
        if (parent) path->Transform().SetParent(&parent->Transform());
        for (const glm::vec3& p : points) Waypoint(*path, p);
        return path;
    }

    /// A car at `at` facing `yaw` degrees about y (0: +z), built inactive and then woken, its
    /// agent on the navmesh of `agentTypeID`.
    engine::SceneObject* MakeCar(glm::vec3 at, float yaw = 0.0f, const std::string& name = "Car",
                                 int agentTypeID = 0) {
        engine::SceneObject* car = world().CreateObject(name);
        car->SetActive(false);
        car->SetTag("Car");
        car->Transform().SetPosition(at);
        car->Transform().SetEulerAngles({0, yaw, 0});
        engine::SceneObject* forward = world().CreateObject("Forward");
        forward->Transform().SetParent(&car->Transform(), false);
        forward->Transform().SetLocalPosition({0, 0.7f, 2.3f});
        engine::SceneObject* model = world().CreateObject("Model");
        model->Transform().SetParent(&car->Transform(), false);
        model->AddComponent<engine::MeshRenderer>();
        engine::SceneObject* effects = world().CreateObject("Export");
        effects->Transform().SetParent(&car->Transform(), false);
        for (int i = 0; i < 4; ++i) {
            engine::SceneObject* e = world().CreateObject("Effect" + std::to_string(i));
            e->Transform().SetParent(&effects->Transform(), false);
            e->SetActive(false);
        }
        auto* box = car->AddComponent<engine::BoxCollider>();
        box->center = {0, 0.8f, 0};
        box->size = {1.8f, 1.4f, 4.0f};
        auto* body = car->AddComponent<engine::Rigidbody>();
        body->mass = 1200.0f;
        body->constraints = engine::RigidbodyConstraints::kFreezeAll;
        body->useGravity = false;
        car->AddComponent<engine::NavMeshAgent>()->agentTypeID = agentTypeID;
        car->AddComponent<TrafficCar>();
        car->AddComponent<CarCtrl>()->defcultHP = 100;
        car->AddComponent<ArticalTag>();
        car->SetActive(true);
        return car;
    }

    /// A still box collider with a tag.
    engine::SceneObject* Obstacle(const std::string& tag, glm::vec3 at,
                                  glm::vec3 size = {1, 2, 1}) {
        engine::SceneObject* o = world().CreateObject(tag + "Box");
        o->SetTag(tag);
        o->Transform().SetPosition(at);
        auto* box = o->AddComponent<engine::BoxCollider>();
        box->size = size;
        engine::PhysicsWorld::Of(world()).Add(*box);  // the size changed after OnEnable
        return o;
    }

    /// Which of the car's four "Export" effects are active.
    static std::vector<bool> Effects(const engine::SceneObject& car) {
        std::vector<bool> on;
        for (engine::Transform* e : car.FindChild("Export")->Transform().Children())
            on.push_back(e->Object().ActiveSelf());
        return on;
    }

    engine::SceneObject* eye = nullptr;
};

}  // namespace traffictest
