// Free roam in "GameScene" at crime level 5 with its traffic and pedestrians: the hero stands at
// the start under the follow camera while cars drive into view and out of sight and go, people
// walk the pavements and the crime-level spawner keeps its soldiers coming. Three minutes of fixed
// 1/60 s frames on the null back end (simulation and culling, the draw plan counted as the GL back
// end would issue it); reports cars, pedestrians, enemies, draw calls, live objects and the
// resident memory at the start and how much it grew.
#include <algorithm>
#include <filesystem>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/game_registry.h"
#include "bench/resident_memory.h"
#include "core/game_manager.h"
#include "modes/traffic/car_ctrl.h"
#include "modes/traffic/traffic_system_3.h"
#include "platform/engine/engine.h"
#include "platform/render/render_service.h"

namespace {

int LiveCars(engine::World& world, std::vector<CarCtrl*>& scratch) {
    scratch.clear();
    world.FindObjectsOfType(scratch);
    int n = 0;
    for (const CarCtrl* c : scratch) n += c->Alive() ? 1 : 0;
    return n;
}

void BM_FreeRoamTrafficFrame(benchmark::State& state) {
    bench::UseGameAssets();
    engine::WorldOptions options;
    options.registry = &bench::GameRegistry();
    engine::World world(options);
    world.LoadSceneNow("GameScene");
    for (int i = 0; i < 60; ++i) world.Step(1.0f / 60.0f);  // the bake and the first spawns
    // The crime-level spawner starts every visit at level 0 (at 0.5 s): raised after that.
    BaseMonoManager::GameManager::Instance()->Vars().playerConfig.playerCirLv = 5;
    // Twenty seconds for the soldiers, cars and pedestrians to come in, so the measured three
    // minutes start full and show whether anything piles up.
    for (int i = 0; i < 20 * 60; ++i) world.Step(1.0f / 60.0f);

    const double startMb = ResidentMiB();
    const double startObjects = double(world.LiveObjectCount());
    std::vector<CarCtrl*> scratch;
    double carFrames = 0, drawCalls = 0, maxDrawCalls = 0;
    int frame = 0;
    for (auto _ : state) {
        world.Step(1.0f / 60.0f);
        if (++frame % 60 == 0) {
            state.PauseTiming();
            carFrames += LiveCars(world, scratch);
            const double draws = engine::RenderService::Of(world).Backend().Stats().drawCalls;
            drawCalls += draws;
            maxDrawCalls = std::max(maxDrawCalls, draws);
            state.ResumeTiming();
        }
    }
    state.counters["cars_mean"] = frame >= 60 ? carFrames / double(frame / 60) : 0.0;
    state.counters["draw_calls_mean"] = frame >= 60 ? drawCalls / double(frame / 60) : 0.0;
    state.counters["draw_calls_max"] = maxDrawCalls;
    std::vector<TrafficSystem_3*> walkers;
    world.FindObjectsOfType(walkers);
    double pedestrians = 0;
    for (TrafficSystem_3* w : walkers) pedestrians += double(w->enemyList.size());
    state.counters["pedestrians_end"] = pedestrians;
    state.counters["enemies_end"] =
        double(BaseMonoManager::GameManager::Instance()->enemyList.size());
    state.counters["cars_end"] = LiveCars(world, scratch);
    state.counters["objects_start"] = startObjects;
    state.counters["objects_end"] = double(world.LiveObjectCount());
    state.counters["rss_start_mib"] = startMb;
    state.counters["rss_growth_mib"] = ResidentMiB() - startMb;
    world.Shutdown();
}
BENCHMARK(BM_FreeRoamTrafficFrame)->Iterations(180 * 60)->Unit(benchmark::kMillisecond);

}  // namespace
