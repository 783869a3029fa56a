// A firefight: 24 soldier rifles holding their triggers and 4 rocket launchers firing every
// second across a range at walls, with the real weapon templates (rounds sweeping every step,
// flashes, shells, impacts, rockets and blasts made and destroyed). Time per frame of the
// simulation, with the live-object count at the start and end of the timed frames (flat: no
// leak of spent rounds or effects) and the rounds in flight.
#include <benchmark/benchmark.h>

#include "core/core_components.h"
#include "core/game_manager.h"
#include "enemies/enemies_components.h"
#include "enemies/projectiles/exploding_projectile.h"
#include "enemies/projectiles/projectile_actor.h"
#include "platform/audio/register_audio_components.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/register_physics_components.h"
#include "platform/render/material_assets.h"
#include "platform/render/register_render_components.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void Wall(engine::World& world, const char* tag, glm::vec3 position, glm::vec3 size) {
    engine::SceneObject* o = world.CreateObject(tag);
    o->SetTag(tag);
    o->SetStatic(true);
    o->Transform().SetPosition(position);
    auto* box = o->AddComponent<engine::BoxCollider>();
    box->size = size;
    engine::PhysicsWorld::Of(world).Add(*box);
}

void BM_WeaponsFirefightFrame(benchmark::State& state) {
    engine::Log::SetQuietStderr(true);
    engine::SetAssetRoot(HEROCITY_ASSET_DIR);
    ManagerVars::GetManagerVars();
    auto& registry = engine::Registry::Global();
    RegisterCoreComponents(registry);
    engine::RegisterPhysicsComponents(registry);
    engine::RegisterRenderComponents(registry);
    engine::RegisterAudioComponents(registry);
    engine::InstallRenderAssetLoaders();
    RegisterEnemiesComponents(registry);
    engine::World world;
    engine::Random::Seed(7);
    BaseMonoManager::GameManager::Instance();

    Wall(world, "Ground", {0, -0.5f, 30}, {120, 1, 120});
    Wall(world, "Building", {0, 3, 60}, {80, 6, 1});
    Wall(world, "Car", {0, 1, 35}, {30, 2, 2});
    for (int i = 0; i < 24; ++i) {
        engine::SceneObject* rifle = world.Instantiate(
            "PreFabs/Weapons/SoldierRifle", {-24.0f + 2.0f * static_cast<float>(i), 1.3f, 0},
            glm::quat(1, 0, 0, 0));
        rifle->GetComponent<projectileActor>()->FireStart();
    }
    std::vector<projectileActor*> launchers;
    for (int i = 0; i < 4; ++i) {
        engine::SceneObject* launcher = world.Instantiate(
            "PreFabs/Weapons/RocketLauncher", {-15.0f + 10.0f * static_cast<float>(i), 1.5f, -2},
            glm::quat(1, 0, 0, 0));
        launchers.push_back(launcher->GetComponent<projectileActor>());
    }
    int frame = 0;
    auto step = [&] {
        if (++frame % 60 == 0) {
            for (projectileActor* launcher : launchers) launcher->Fire();
        }
        world.Step(kFrame);
    };
    // Rounds, shells, effects and spent rocket bodies (10 s) reach their steady count.
    for (int i = 0; i < 900; ++i) step();
    const size_t liveAtStart = world.LiveObjectCount();
    for (auto _ : state) step();
    std::vector<ExplodingProjectile*> rounds;
    world.FindObjectsOfType(rounds);
    state.counters["live_at_start"] = static_cast<double>(liveAtStart);
    state.counters["live_at_end"] = static_cast<double>(world.LiveObjectCount());
    state.counters["rounds_in_flight"] = static_cast<double>(rounds.size());
    world.Shutdown();
    engine::Log::SetQuietStderr(false);
}
BENCHMARK(BM_WeaponsFirefightFrame)->Unit(benchmark::kMicrosecond)->Iterations(3600);

}  // namespace
