// The brute brawling in the siege of "GameScene" at crime level 5 for a minute of game time,
// headless: the hero punches on (a press every 0.3 s, so the combos chain) and tries a grab
// every five seconds while the spawner keeps soldiers round it. Time per frame of the whole
// simulation, with the hits, kills and live objects at the end.
#include <filesystem>

#include <benchmark/benchmark.h>

#include "bench/game_registry.h"
#include "core/game_manager.h"
#include "core/manager_vars.hpp"
#include "heroes/hulk_move.h"
#include "platform/engine/engine.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void BM_BruteBrawlFrame(benchmark::State& state) {
    bench::UseGameAssets();
    ManagerVars& vars = ManagerVars::GetManagerVars();
    const ManagerVars saved = vars;
    vars.gameType = GameType::SIEGE_GAME;
    engine::WorldOptions options;
    options.registry = &bench::GameRegistry();
    {
        engine::World world(options);
        world.LoadSceneNow("GameScene");
        auto* manager = BaseMonoManager::GameManager::Instance();
        auto& player = manager->Vars().playerConfig;
        auto keepHeroUp = [&player] { player.HP = player.defcultHP = 1000000000; };
        HulkMove* hulk = world.FindObjectOfType<HulkMove>();
        // Five seconds for the first quota passes to bring soldiers in.
        for (int i = 0; i < 300; ++i) {
            keepHeroUp();
            world.Step(kFrame);
        }
        const int killsBefore = manager->Kills();
        long frame = 0;
        for (auto _ : state) {
            keepHeroUp();
            ++frame;
            if (hulk && frame % 18 == 0) hulk->OnHulkFitBtnDown();
            if (hulk && frame % 300 == 150) {
                if (hulk->Held()) {
                    hulk->OnThrowThing();
                } else {
                    hulk->OnGetThing();
                }
            }
            world.Step(kFrame);
        }
        state.counters["kills"] = manager->Kills() - killsBefore;
        state.counters["live_objects_end"] = static_cast<double>(world.LiveObjectCount());
        state.counters["brute"] = hulk ? 1 : 0;
        world.Shutdown();
    }
    vars = saved;
}
// One minute of game time at 60 frames a second.
BENCHMARK(BM_BruteBrawlFrame)->Iterations(60 * 60)->Unit(benchmark::kMillisecond);

}  // namespace
