// Navigation on a city: a grid of 20 x 20 blocks of 50 m (buildings with 10 m streets between
// them). One crowd update of 200 agents walking across it, and the city's bake, cold (Recast
// on up to four threads) and from the cache file.
#include "platform/engine/engine.h"
#include "platform/nav/nav_bake.h"
#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_mesh_agent.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <thread>

namespace {

constexpr int kBlocks = 20;
constexpr float kBlock = 50.0f;
constexpr float kStreet = 10.0f;

engine::NavGeometry City() {
    engine::NavGeometry g;
    const float size = kBlocks * kBlock;
    g.AppendBox({size / 2, -0.5f, size / 2}, {size, 1, size}, glm::mat4(1.0f));
    for (int x = 0; x < kBlocks; ++x) {
        for (int z = 0; z < kBlocks; ++z) {
            const float b = kBlock - kStreet;
            g.AppendBox({x * kBlock + kBlock / 2, 10, z * kBlock + kBlock / 2}, {b, 20, b},
                        glm::mat4(1.0f));
        }
    }
    g.ComputeBounds();
    return g;
}

engine::NavBakeParams CityParams() {
    engine::NavBakeParams p;
    p.cellSize = 0.5f;
    p.cellHeight = 0.2f;
    p.tileSize = 64;
    return p;
}

// A street crossing: x and z on the street grid.
glm::vec3 Crossing(int x, int z) {
    return {float(x) * kBlock, 0, float(z) * kBlock};
}

void BM_Crowd200OnCity(benchmark::State& state) {
    // The bake's cache goes to a scratch folder, not the player's data folder.
    const std::filesystem::path previous = engine::DataDir();
    engine::SetDataDir(std::filesystem::temp_directory_path() / "herocity-bench-data");
    engine::World world;
    engine::NavMesh& nav = engine::NavMesh::Of(world);
    nav.Bake(City(), CityParams());
    nav.WaitForBake();
    engine::Random::Seed(7);
    std::vector<engine::NavMeshAgent*> agents;
    for (int i = 0; i < 200; ++i) {
        engine::SceneObject* o = world.CreateObject("Agent");
        o->Transform().SetPosition(Crossing(1 + i % 18, 1 + (i / 18) % 18));
        auto* a = o->AddComponent<engine::NavMeshAgent>();
        a->SetDestination(Crossing(1 + (i * 7) % 18, 1 + (i * 11) % 18) + glm::vec3(0.5f, 0, 0));
        agents.push_back(a);
    }
    for (auto _ : state) nav.UpdateAgents(1.0f / 60.0f);
    state.counters["agents_on_mesh"] = double(nav.ActiveAgentCount());
    engine::SetDataDir(previous);
}
BENCHMARK(BM_Crowd200OnCity)->Unit(benchmark::kMicrosecond);

void BM_CityBakeCold(benchmark::State& state) {
    const engine::NavGeometry city = City();
    const int threads = int(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    size_t polys = 0;
    for (auto _ : state) {
        std::string error;
        auto data = engine::BakeNavMesh(city, CityParams(), nullptr, threads, error);
        polys = data ? data->PolygonCount() : 0;
        benchmark::DoNotOptimize(data);
    }
    state.counters["polygons"] = double(polys);
    state.counters["threads"] = threads;
}
BENCHMARK(BM_CityBakeCold)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_CityBakeFromCache(benchmark::State& state) {
    const engine::NavGeometry city = City();
    std::string error;
    const auto data = engine::BakeNavMesh(city, CityParams(), nullptr, 4, error);
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / "herocity-bench-city.navmesh";
    const uint64_t key = engine::HashBakeInput(city, CityParams());
    engine::WriteNavCache(file, key, *data);
    for (auto _ : state) {
        // What a second load does: hash the geometry, read the tiles.
        auto cached = engine::ReadNavCache(file, engine::HashBakeInput(city, CityParams()));
        benchmark::DoNotOptimize(cached);
    }
    std::filesystem::remove(file);
}
BENCHMARK(BM_CityBakeFromCache)->Unit(benchmark::kMillisecond);

}  // namespace
