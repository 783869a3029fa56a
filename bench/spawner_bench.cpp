// The crime-level spawner held at its top row by the siege controller, with its entry-point
// chooser over 64 seen and unseen road points, two free-roam road groups and a kill every
// second (each refilled on the next quota pass): time per frame of the spawning logic, with
// the live-object count reported to show that nothing leaks.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "core/core_components.h"
#include "core/game_manager.h"
#include "enemies/born_enemy_group.h"
#include "enemies/born_enemy_system.h"
#include "enemies/enemies_components.h"
#include "enemies/traffic_system_4.h"
#include "modes/for_ever_ctrl.h"
#include "modes/modes_components.h"
#include "platform/engine/engine.h"
#include "platform/render/components/camera.h"
#include "platform/render/components/mesh_renderer.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Writes a minimal one-object template at the path the Bench/ names below refer to. The name goes
// into the JSON unescaped, so it must hold no quotes or backslashes. The temporary stream closes
// at the end of its statement, so the file is complete on return.
void WriteTemplate(const std::filesystem::path& root, const std::string& name) {
    const auto file = root / "templates" / "Bench" / (name + ".json");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << R"({"object": {"name": ")" << name
                        << R"(", "tag": "Enemy", "components": [{"type": "ArticalTag"}]}})";
}

void BM_SiegeSpawnerFrame(benchmark::State& state) {
    engine::Log::SetQuietStderr(true);
    // The configuration has to load while the asset root still points at the real assets; the root
    // then moves to the temporary folder, where the Bench templates were written.
    engine::SetAssetRoot(HEROCITY_ASSET_DIR);
    ManagerVars::GetManagerVars();  // the configuration asset, from the real assets
    const auto root = std::filesystem::temp_directory_path() / "herocity-spawner-bench";
    engine::SetDataDir(root / "data");
    for (const char* name : {"Soldier", "Car", "Heli", "Tank"}) WriteTemplate(root, name);
    engine::SetAssetRoot(root.string());

    auto& registry = engine::Registry::Global();
    RegisterCoreComponents(registry);
    RegisterEnemiesComponents(registry);
    RegisterModesComponents(registry);
    engine::World world;
    auto& game = *BaseMonoManager::GameManager::Instance();
    game.GameMode = GameType::SIEGE_GAME;
    engine::SceneObject* hero = world.CreateObject("Hero");
    game.SetPlayer(hero);
    engine::SceneObject* eye = world.CreateObject("Main Camera");
    eye->SetTag("MainCamera");
    eye->AddComponent<engine::Camera>();

    engine::SceneObject* roads = world.CreateObject("Roads");
    for (int i = 0; i < 64; ++i) {
        engine::SceneObject* p = world.CreateObject("RoadPoint");
        p->Transform().SetParent(&roads->Transform());
        // The step is about pi/8, so 16 points make a full turn and the 64 points go round the
        // ring four times: point 16 lands at 6.283 radians, almost on top of point 0.
        const float a = static_cast<float>(i) * 0.3927f;
        p->Transform().SetPosition({40.0f * std::cos(a), 0, 40.0f * std::sin(a)});
        p->AddComponent<engine::MeshRenderer>();
        p->AddComponent<RoadPoint>();
    }
    auto* chooser = world.CreateObject("Entry")->AddComponent<TrafficSystem_4>();
    chooser->bornTraffic = roads;

    engine::SceneObject* holder = world.CreateObject("BornEnemySystem");
    // Kept inactive until the chooser and all five rows are in place, so that activation finds a
    // complete setup.
    holder->SetActive(false);
    auto* spawner = holder->AddComponent<BornEnemySystem>();
    holder->AddComponent<ForEverCtrl>();
    spawner->bornEnemyTrans = chooser;
    // The level only counts the rows: all five get the same entries, so the mix on offer does not
    // depend on which row is in use.
    for (int level = 1; level <= 5; ++level) {
        BornEnemySystem::BornEnemyInfo row;
        for (const char* name : {"Bench/Soldier", "", "Bench/Car", "Bench/Heli", "Bench/Tank"}) {
            row.bornE.push_back({"", name, 1, {}});
        }
        spawner->enemysInfo.bornEnemyInfo.push_back(row);
    }
    holder->SetActive(true);

    for (int g = 0; g < 2; ++g) {
        engine::SceneObject* road = world.CreateObject("Road");
        road->SetActive(false);
        world.CreateObject("IsBorn")->Transform().SetParent(&road->Transform());
        world.CreateObject("Npc")->Transform().SetParent(&road->Transform());
        auto* group = road->AddComponent<BornEnemyGroup>();
        group->bornEnemyConfig.resize(6);
        for (auto& row : group->bornEnemyConfig) row = {0, {"Bench/Soldier"}, 3};
        // Child g of the ring, so the two groups get different points.
        group->roadTaskList.emplace_back(
            roads->Transform().Children()[g]->Object().GetComponent<RoadPoint>());
        group->disPlayerActive = 1000.0f;
        road->SetActive(true);
    }

    for (int i = 0; i < 600; ++i) world.Step(kFrame);  // the first passes fill every quota
    // Counted after 600 / 60 = 10 simulated seconds, so that start-up spawns do not show as growth
    // in live_at_end.
    const size_t liveAtStart = world.LiveObjectCount();
    int frame = 0;
    for (auto _ : state) {
        // The first kill falls on the 60th timed frame. The empty check guards front(); with no
        // soldier listed, that second passes without a kill.
        if (++frame % 60 == 0 && !spawner->enemysInfo.normalEnemyList.empty()) {
            world.Destroy(spawner->enemysInfo.normalEnemyList.front().Get());  // a kill a second
        }
        world.Step(kFrame);
    }
    state.counters["live_at_start"] = static_cast<double>(liveAtStart);
    state.counters["live_at_end"] = static_cast<double>(world.LiveObjectCount());
    // The counters are read before Shutdown because the spawner belongs to the world.
    state.counters["soldiers"] = static_cast<double>(spawner->enemysInfo.normalEnemyList.size());
    world.Shutdown();
    engine::Log::SetQuietStderr(false);
}
// The fixed count makes every run cover the same 10800 / 60 = 180 simulated seconds, with at most
// 180 kills, so the live counts of two runs can be compared.
BENCHMARK(BM_SiegeSpawnerFrame)->Unit(benchmark::kMicrosecond)->Iterations(10800);

}  // namespace
