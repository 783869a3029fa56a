// Eight helicopters round a hero who walks a loop through a block of 48 buildings: each
// frame they face him and run their guns, each physics step they fly (approach, height band,
// the look ahead and the three looks down, climbing and circling over roofs). Time per frame
// of the whole world, with the shots fired and the live objects to show nothing piles up.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>

#include "core/core_components.h"
#include "core/game_manager.h"
#include "core/manager_vars.hpp"
#include "enemies/air_move.h"
#include "enemies/enemies_components.h"
#include "modes/modes_components.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kGround = 9, kBuilding = 10;

void Box(engine::World& world, glm::vec3 centre, glm::vec3 size, int layer) {
    engine::SceneObject* o = world.CreateObject("Box");
    o->SetLayer(layer);
    o->SetStatic(true);
    o->Transform().SetPosition(centre);
    o->AddComponent<engine::BoxCollider>()->size = size;
}

AirMove* Helicopter(engine::World& world, glm::vec3 at) {
    engine::SceneObject* o = world.CreateObject("Helicopter");
    o->SetActive(false);
    o->SetTag("Enemy");
    o->Transform().SetPosition(at);
    for (bool trigger : {false, true}) {
        auto* box = o->AddComponent<engine::BoxCollider>();
        box->center = {0, 1.3f, -1.2f};
        box->size = trigger ? glm::vec3(3, 3, 8.4f) : glm::vec3(2, 2.4f, 7.6f);
        box->isTrigger = trigger;
    }
    auto* body = o->AddComponent<engine::Rigidbody>();
    body->useGravity = false;
    body->constraints = engine::RigidbodyConstraints::kFreezeAll;
    auto* air = o->AddComponent<AirMove>();
    air->HP = 1000000;
    air->plyerHeight = {6, 10};
    air->groundLayer = kGround;
    air->buildingLayer = kBuilding;
    o->SetActive(true);
    return air;
}

void BM_HelicoptersFrame(benchmark::State& state) {
    engine::Log::SetQuietStderr(true);
    engine::SetAssetRoot(HEROCITY_ASSET_DIR);
    engine::SetDataDir(std::filesystem::temp_directory_path() / "herocity-bench-data");
    ManagerVars::GetManagerVars();
    auto& registry = engine::Registry::Global();
    RegisterCoreComponents(registry);
    RegisterEnemiesComponents(registry);
    RegisterModesComponents(registry);
    {
        engine::World world;
        auto& game = *BaseMonoManager::GameManager::Instance();
        auto& player = game.Vars().playerConfig;
        engine::SceneObject* hero = world.CreateObject("Hero");
        hero->SetTag("Player");
        hero->AddComponent<engine::CapsuleCollider>();
        game.SetPlayer(hero);
        Box(world, {0, -0.5f, 0}, {400, 1, 400}, kGround);
        for (int i = 0; i < 48; ++i) {
            const float x = static_cast<float>(i % 8 - 4) * 30.0f + 15.0f;
            const float z = static_cast<float>(i / 8 - 3) * 30.0f;
            const float h = 10.0f + static_cast<float>((i * 7) % 5) * 8.0f;
            Box(world, {x, h * 0.5f, z}, {18, h, 18}, kBuilding);
        }
        for (int i = 0; i < 8; ++i) {
            const float a = static_cast<float>(i) * 0.785f;
            Helicopter(world, {90.0f * std::cos(a), 16.0f, 90.0f * std::sin(a)});
        }
        player.HP = player.defcultHP = 1000000000;
        long frame = 0;
        double shots = 0;
        for (auto _ : state) {
            shots += 1000000000 - player.HP;
            player.HP = player.defcultHP = 1000000000;
            // A loop along the avenues, so the helicopters keep moving over and round roofs.
            const float t = static_cast<float>(frame++) * kFrame * 0.1f;
            hero->Transform().SetPosition({40.0f * std::cos(t), 0.0f, 40.0f * std::sin(t)});
            world.Step(kFrame);
        }
        state.counters["shots"] = shots;
        state.counters["live_objects"] = static_cast<double>(world.LiveObjectCount());
    }
}
BENCHMARK(BM_HelicoptersFrame)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace
