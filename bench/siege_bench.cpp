// The siege in "GameScene" at crime level 5 for three minutes of game time, headless: the
// spawner keeps its top row's soldiers alive round the hero (who outlasts them), a soldier is
// killed every ten seconds and replaced on the next quota pass. Time per frame of the whole
// simulation, with live objects, live enemies and resident memory at the start and the end of
// the measured run to show that nothing spawned leaks.
#include <algorithm>
#include <filesystem>

#include <benchmark/benchmark.h>

#include "bench/game_registry.h"
#include "bench/resident_memory.h"
#include "core/game_manager.h"
#include "core/manager_vars.hpp"
#include "platform/engine/engine.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

int LiveEnemies() {
    const auto& list = BaseMonoManager::GameManager::Instance()->enemyList;
    return static_cast<int>(
        std::count_if(list.begin(), list.end(), [](const auto& h) { return bool(h); }));
}

void BM_SiegeFrame(benchmark::State& state) {
    bench::UseGameAssets();
    ManagerVars& vars = ManagerVars::GetManagerVars();
    const ManagerVars saved = vars;
    vars.gameType = GameType::SIEGE_GAME;
    engine::WorldOptions options;
    options.registry = &bench::GameRegistry();
    {
        engine::World world(options);
        world.LoadSceneNow("GameScene");
        auto& player = BaseMonoManager::GameManager::Instance()->Vars().playerConfig;
        auto keepHeroUp = [&player] { player.HP = player.defcultHP = 1000000000; };
        // Ten seconds for the first quota passes to bring the whole top row in.
        for (int i = 0; i < 600; ++i) {
            keepHeroUp();
            world.Step(kFrame);
        }
        const double objectsBefore = static_cast<double>(world.LiveObjectCount());
        const double memoryBefore = ResidentMiB();
        int fewestEnemies = LiveEnemies();
        long frame = 0;
        for (auto _ : state) {
            keepHeroUp();
            if (++frame % 600 == 0) {
                if (engine::SceneObject* enemy =
                        BaseMonoManager::GameManager::Instance()->GetEnemy())
                    enemy->SendMessage("BeAttack", 100000);
            }
            world.Step(kFrame);
            // Between a kill and its replacement the count dips by design; the low mark shows
            // the top row stays filled otherwise.
            if (frame % 600 == 599) fewestEnemies = std::min(fewestEnemies, LiveEnemies());
        }
        state.counters["live_objects_start"] = objectsBefore;
        state.counters["live_objects_end"] = static_cast<double>(world.LiveObjectCount());
        state.counters["rss_mib_start"] = memoryBefore;
        state.counters["rss_mib_end"] = ResidentMiB();
        state.counters["enemies_end"] = LiveEnemies();
        state.counters["enemies_fewest"] = fewestEnemies;
        state.counters["kills"] = BaseMonoManager::GameManager::Instance()->Kills();
        world.Shutdown();
    }
    vars = saved;
}
// Three minutes of game time at 60 frames a second.
BENCHMARK(BM_SiegeFrame)->Iterations(180 * 60)->Unit(benchmark::kMillisecond);

}  // namespace
