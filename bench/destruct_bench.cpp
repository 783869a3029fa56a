// Frames of destructibles and pick-ups: the generated city while every collapsible building
// falls at once (physics pieces tumbling, dust clouds), against the same city standing; and a
// frame with many coins resting round the hero.
#include <vector>

#include <benchmark/benchmark.h>

#include "core/core_components.h"
#include "core/game_manager.h"
#include "enemies/building_ctrl.h"
#include "enemies/enemies_components.h"
#include "modes/city/city_generator.h"
#include "modes/modes_components.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/register_physics_components.h"
#include "platform/render/components/camera.h"
#include "platform/render/register_render_components.h"

namespace {

engine::Registry& DestructRegistry() {
    static engine::Registry registry = [] {
        engine::Registry r;
        RegisterCoreComponents(r);
        engine::RegisterRenderComponents(r);
        engine::RegisterPhysicsComponents(r);
        RegisterEnemiesComponents(r);
        RegisterModesComponents(r);
        return r;
    }();
    return registry;
}

engine::WorldOptions Options() {
    engine::WorldOptions o;
    o.registry = &DestructRegistry();
    return o;
}

void BM_CityFrameWhileBuildingsFall(benchmark::State& state) {
    engine::SetAssetRoot(HEROCITY_ASSET_DIR);
    engine::World world(Options());
    world.CreateObject("GameManager")->AddComponent<BaseMonoManager::GameManager>();
    world.CreateObject("Main Camera")->AddComponent<engine::Camera>();
    engine::SceneObject* city = world.CreateObject("City");
    city->AddComponent<CityGenerator>();
    world.Step(1.0f / 60.0f);
    std::vector<BuildingCtrl*> buildings;
    world.FindObjectsOfType(buildings);
    if (state.range(0) != 0)
        for (BuildingCtrl* b : buildings) b->Brokened();
    for (auto _ : state) world.Step(1.0f / 60.0f);
    state.counters["buildings"] = double(buildings.size());
    world.Shutdown();
}
// 240 frames: the first 4 s of the fall, pieces and dust at their busiest.
BENCHMARK(BM_CityFrameWhileBuildingsFall)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("falling")
    ->Iterations(240)
    ->Unit(benchmark::kMillisecond);

void BM_FrameWithCoins(benchmark::State& state) {
    engine::SetAssetRoot(HEROCITY_ASSET_DIR);
    engine::World world(Options());
    world.CreateObject("GameManager")->AddComponent<BaseMonoManager::GameManager>();
    engine::SceneObject* ground = world.CreateObject("Ground");
    ground->Transform().SetPosition({0, -0.5f, 0});
    auto* slab = ground->AddComponent<engine::BoxCollider>();
    slab->size = {400, 1, 400};
    engine::PhysicsWorld::Of(world).Add(*slab);
    const int coins = int(state.range(0));
    for (int i = 0; i < coins; ++i)
        world.Instantiate("PreFabs/Money", {float(i % 10) * 3.0f - 15, 0.5f, float(i / 10) * 3.0f},
                          glm::quat(1, 0, 0, 0));
    for (int i = 0; i < 120; ++i) world.Step(1.0f / 60.0f);  // landed and settled
    for (auto _ : state) world.Step(1.0f / 60.0f);
    state.counters["coins"] = double(coins);
    world.Shutdown();
}
// Under 10 s of frames, so none of them times out meanwhile.
BENCHMARK(BM_FrameWithCoins)->Arg(0)->Arg(100)->Iterations(300)->Unit(benchmark::kMicrosecond);

}  // namespace
