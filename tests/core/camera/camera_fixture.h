#pragma once
// Small camera-rig scenes: a game manager with a hero, a main camera, walls with coloured
// materials and colliders, and the input service for drags.

#include "core/game_manager.h"
#include "platform/input/input.hpp"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/components/camera.h"
#include "platform/render/components/mesh_renderer.h"
#include "platform/render/render_service.h"
#include "tests/core/core_fixture.h"

namespace cameratest {

class CameraRigTest : public coretest::CoreTest {
  protected:
    CameraRigTest() {
        input_ = &world().AddService(std::make_unique<engine::Input>());
        engine::RenderService::Of(world()).SetVirtualScreenSize({1280, 720});
        manager_ =
            world().CreateObject("GameManager")->AddComponent<BaseMonoManager::GameManager>();
        hero_ = world().CreateObject("Hero");
        hero_->SetTag("Player");
        manager_->SetPlayer(hero_);
        camera_ = world().CreateObject("Main Camera");
        camera_->SetTag("MainCamera");
        camera_->AddComponent<engine::Camera>()->fieldOfView = 30.0f;
    }

    BaseMonoManager::GameManager& manager() { return *manager_; }
    engine::SceneObject& hero() { return *hero_; }
    engine::SceneObject& camera() { return *camera_; }
    engine::Input& input() { return *input_; }
    float FieldOfView() { return camera_->GetComponent<engine::Camera>()->fieldOfView; }

    /// A box of `size` at `position` with a collider and a renderer of one `colour` material.
    engine::MeshRenderer* Wall(const char* name, glm::vec3 position, glm::vec4 colour,
                               glm::vec3 size = {4, 4, 0.5f}) {
        engine::SceneObject* o = world().CreateObject(name);
        o->Transform().SetPosition(position);
        auto* box = o->AddComponent<engine::BoxCollider>();
        box->size = size;
        engine::PhysicsWorld::Of(world()).Add(*box);  // the size changed after it was enabled
        auto* r = o->AddComponent<engine::MeshRenderer>();
        auto material = std::make_shared<engine::Material>(std::string(name) + "Paint");
        material->SetColor(colour);
        r->SetSharedMaterial(material);
        return r;
    }

    /// One frame with these touches injected (id, phase, position, pixels from bottom-left).
    void Frame(std::initializer_list<std::tuple<int, engine::TouchPhase, glm::vec2>> touches = {}) {
        input_->BeginFrame();
        for (const auto& [id, phase, at] : touches) input_->InjectTouch(id, phase, at);
        input_->Update(1.0f / 60.0f);
        world().Step(1.0f / 60.0f);
    }

  private:
    engine::Input* input_ = nullptr;
    BaseMonoManager::GameManager* manager_ = nullptr;
    engine::SceneObject* hero_ = nullptr;
    engine::SceneObject* camera_ = nullptr;
};

}  // namespace cameratest
