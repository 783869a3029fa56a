// A frame of the hero running on a ground slab among boxes: the move step, the controller's
// collide-and-slide, ground keeping and the animator.
#include <benchmark/benchmark.h>

#include "core/core_components.h"
#include "core/game_manager.h"
#include "heroes/anim_ctrl.h"
#include "heroes/hero_components.h"
#include "heroes/player_move_ctrl.h"
#include "platform/anim/animator.h"
#include "platform/anim/controller.h"
#include "platform/anim/stick_rig.h"
#include "platform/engine/paths.h"
#include "platform/engine/world.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/register_physics_components.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/components/camera.h"

namespace {

void BM_HeroRunFrame(benchmark::State& state) {
    engine::SetAssetRoot(HEROCITY_ASSET_DIR);
    // Has to precede LoadAnimatorController below, which relies on these loaders.
    engine::InstallAnimAssetLoaders();
    engine::World world;
    RegisterCoreComponents(world.GetRegistry());
    RegisterHeroComponents(world.GetRegistry());
    engine::RegisterPhysicsComponents(world.GetRegistry());
    world.CreateObject("GameManager")->AddComponent<BaseMonoManager::GameManager>();
    // The position is the centre of the box. The size is set before the collider is handed to the
    // physics world, so it is added with its final dimensions.
    auto addBox = [&](glm::vec3 at, glm::vec3 size) {
        engine::SceneObject* o = world.CreateObject("Box");
        o->Transform().SetPosition(at);
        auto* box = o->AddComponent<engine::BoxCollider>();
        box->size = size;
        engine::PhysicsWorld::Of(world).Add(*box);
    };
    // Centred at -0.5 and 1 thick, the slab has its top at y = 0, the height at which the hero
    // starts.
    addBox({0, -0.5f, 0}, {2000, 1, 2000});
    // Twenty boxes to a row and ten rows, 30 apart: x runs from -300 to 270 and z from -300 to
    // -30. The division is on integers, so i = 45 lands at x = -150, z = -240. At 10 high and
    // centred on y = 5, the boxes stand on the slab.
    for (int i = 0; i < 200; ++i)
        addBox({(i % 20) * 30.0f - 300, 5, (i / 20) * 30.0f - 300}, {8, 10, 8});
    engine::SceneObject* camera = world.CreateObject("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<engine::Camera>();
    engine::SceneObject* hero = world.CreateObject("Hero");
    hero->Transform().SetPosition({15, 0, 15});
    hero->AddComponent<engine::CharacterController>()->center = {0, 1, 0};
    hero->AddComponent<engine::Rigidbody>();
    engine::SceneObject* rig = engine::BuildStickRig(world, "Model");
    rig->Transform().SetParent(&hero->Transform(), false);
    rig->AddComponent<engine::Animator>()->SetController(engine::LoadAnimatorController("Hulk"));
    rig->AddComponent<HulkAnimCtrl>();
    auto* move = hero->AddComponent<PlayerMoveCtrl>();
    // One step outside the timing, so that first-frame set-up is not measured.
    world.Step(1.0f / 60.0f);
    int frame = 0;
    for (auto _ : state) {
        // Runs round in a wide circle.
        const float a = float(frame++) * 0.01f;
        // The stick turns 0.01 radian per frame, so a full circle takes about 628 frames, some
        // 10.5 simulated seconds. Frame 0 gives (0, 1) and frame 157 roughly (1, 0). It is fed
        // before each step, so that step moves the hero by it.
        move->OnJoystickMove({std::sin(a), std::cos(a)});
        world.Step(1.0f / 60.0f);
    }
    benchmark::DoNotOptimize(hero->Transform().Position());
}
BENCHMARK(BM_HeroRunFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
