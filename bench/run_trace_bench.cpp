// One trace line of the core fields, with a hero and enemies in the scene.
#include <benchmark/benchmark.h>

#include "core/core_components.h"
#include "core/game_manager.h"
#include "core/trace_fields.h"
#include "platform/engine/paths.h"
#include "platform/engine/world.h"

namespace {

// Fills a world with a manager, a tagged player, 40 enemies and 200 plain objects, steps it once,
// then times only the building of the trace line. The world is not stepped inside the loop and the
// time passed is fixed at 12.0, so every pass formats the same scene.
void BM_TraceLine(benchmark::State& state) {
    engine::SetAssetRoot(HEROCITY_ASSET_DIR);
    engine::World world;
    RegisterCoreComponents(world.GetRegistry());
    auto* manager = world.CreateObject("GameManager")->AddComponent<BaseMonoManager::GameManager>();
    engine::SceneObject* hero = world.CreateObject("Hero");
    hero->SetTag("Player");
    manager->SetPlayer(hero);
    for (int i = 0; i < 40; ++i) manager->AddEnemy(world.CreateObject("Soldier"));
    for (int i = 0; i < 200; ++i) world.CreateObject("Prop");
    world.Step(1.0f / 60.0f);
    TraceFields fields;
    RegisterCoreTraceFields(fields);
    // Keeps the length of the last line for the counter.
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string line = fields.Line(world, 12.0);
        bytes = line.size();
        benchmark::DoNotOptimize(line.data());
    }
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_TraceLine)->Unit(benchmark::kMicrosecond);

}  // namespace
