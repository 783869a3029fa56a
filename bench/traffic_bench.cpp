// Free roam in "GameScene" at crime level 5 with its traffic and pedestrians: the hero stands at
// the start under the follow camera while cars drive into view and out of sight and go, people
// walk the pavements and the crime-level spawner keeps its soldiers coming. Three minutes of fixed
// 1/60 s frames on the null back end (simulation and culling, the draw plan counted as the GL back
// end would issue it); reports cars, pedestrians, enemies, draw calls, live objects and the
// resident memory at the start and how much it grew.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include <benchmark/benchmark.h>

#include "core/core_components.h"
#include "core/game_manager.h"
#include "enemies/enemies_components.h"
#include "heroes/hero_components.h"
#include "modes/modes_components.h"
#include "modes/traffic/car_ctrl.h"
#include "modes/traffic/traffic_system_3.h"
#include "platform/anim/controller.h"
#include "platform/anim/register_anim_components.h"
#include "platform/audio/register_audio_components.h"
#include "platform/engine/engine.h"
#include "platform/nav/register_nav_components.h"
#include "platform/physics/register_physics_components.h"
#include "platform/render/register_render_components.h"
#include "platform/render/render_service.h"
#include "platform/ui/register_ui_components.h"
#include "platform/vcam/register_vcam_components.h"
#include "ui/ui_components.h"

namespace {

engine::Registry& GameRegistry() {
    static engine::Registry registry = [] {
        engine::Registry r;
        RegisterCoreComponents(r);
        RegisterHeroComponents(r);
        RegisterEnemiesComponents(r);
        RegisterModesComponents(r);
        engine::RegisterRenderComponents(r);
        engine::RegisterPhysicsComponents(r);
        engine::RegisterNavComponents(r);
        engine::RegisterAnimComponents(r);
        engine::RegisterAudioComponents(r);
        engine::RegisterVcamComponents(r);
        engine::RegisterUiComponents(r);
        RegisterUiShellComponents(r);
        return r;
    }();
    return registry;
}

// Resident set size in MB, from /proc (0 where there is none).
double ResidentMb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    if (!(statm >> pages >> resident)) return 0.0;
    return double(resident) * 4096.0 / (1024.0 * 1024.0);
}

int LiveCars(engine::World& world, std::vector<CarCtrl*>& scratch) {
    scratch.clear();
    world.FindObjectsOfType(scratch);
    int n = 0;
    for (const CarCtrl* c : scratch) n += c->Alive() ? 1 : 0;
    return n;
}

void BM_FreeRoamTrafficFrame(benchmark::State& state) {
    engine::SetAssetRoot(HEROCITY_ASSET_DIR);
    engine::InstallAnimAssetLoaders();
    engine::SetDataDir(std::filesystem::temp_directory_path() / "herocity-bench-data");
    engine::WorldOptions options;
    options.registry = &GameRegistry();
    engine::World world(options);
    world.LoadSceneNow("GameScene");
    for (int i = 0; i < 60; ++i) world.Step(1.0f / 60.0f);  // the bake and the first spawns
    // The crime-level spawner starts every visit at level 0 (at 0.5 s): raised after that.
    BaseMonoManager::GameManager::Instance()->Vars().playerConfig.playerCirLv = 5;

    const double startMb = ResidentMb();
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
    state.counters["rss_start_mb"] = startMb;
    state.counters["rss_growth_mb"] = ResidentMb() - startMb;
    world.Shutdown();
}
BENCHMARK(BM_FreeRoamTrafficFrame)->Iterations(180 * 60)->Unit(benchmark::kMillisecond);

}  // namespace
