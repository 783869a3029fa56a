// Frames of "GameScene": the generated city seen by a camera moving down its main avenue at
// running speed, on the null back end (simulation and culling only) and on the GL back end of
// SDL's offscreen driver (real draws). Reports draw calls, instances and the world items the
// render service holds, with the still city batched and, for comparison, unbatched.
#include <chrono>
#include <filesystem>
#include <memory>

#include <benchmark/benchmark.h>

#include "bench/game_registry.h"
#include "modes/city/city_generator.h"
#include "platform/engine/engine.h"
#include "platform/render/components/camera.h"
#include "platform/render/gl/gl_backend.h"
#include "platform/render/render_service.h"
#include "platform/render/window.h"
#include "platform/vcam/camera_brain.h"

namespace {

// Loads GameScene, optionally with the city unbatched, and moves its camera 6 m/s north.
class CityRun {
  public:
    explicit CityRun(bool batched) : world_(Options()) {
        // The navmesh cache of earlier runs, as a player's second start would find it.
        engine::SetDataDir(std::filesystem::temp_directory_path() / "herocity-bench-data");
        const auto start = std::chrono::steady_clock::now();
        world_.LoadSceneNow("GameScene");
        loadMs_ =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        if (!batched) Rebuild();
        camera_ = world_.Find("Main Camera");
        // This run moves the camera itself, not the rig that follows the hero.
        camera_->GetComponent<engine::CameraBrain>()->SetEnabled(false);
        start_ = camera_->Transform().Position();
    }

    void Frame() {
        glm::vec3 p = camera_->Transform().Position();
        p.z += 0.1f;
        if (p.z > start_.z + 400.0f) p.z = start_.z;
        camera_->Transform().SetPosition(p);
        world_.Step(1.0f / 60.0f);
    }

    engine::World& World() { return world_; }
    double LoadMs() const { return loadMs_; }

  private:
    static engine::WorldOptions Options() {
        engine::WorldOptions o;
        o.registry = &bench::GameRegistry();
        return o;
    }
    // The same city again, every part drawing on its own.
    void Rebuild() {
        engine::SceneObject* old = world_.Find("City");
        world_.Destroy(old);
        world_.Step(1.0f / 60.0f);
        engine::SceneObject* city = world_.CreateObject("City");
        city->SetActive(false);
        city->AddComponent<CityGenerator>()->staticBatching = false;
        city->SetActive(true);
    }

    engine::World world_;
    engine::SceneObject* camera_ = nullptr;
    glm::vec3 start_{0.0f};
    double loadMs_ = 0.0;
};

void Report(benchmark::State& state, CityRun& run) {
    const engine::RenderStats& s = engine::RenderService::Of(run.World()).Backend().Stats();
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["shadow_draws"] = s.shadowDrawCalls;
    state.counters["instances"] = s.instances;
    state.counters["triangles"] = s.triangles;
    state.counters["load_ms"] = run.LoadMs();
}

void BM_GameSceneFrameHeadless(benchmark::State& state) {
    CityRun run(state.range(0) != 0);
    for (int i = 0; i < 10; ++i) run.Frame();
    for (auto _ : state) run.Frame();
    Report(state, run);
    run.World().Shutdown();
}
BENCHMARK(BM_GameSceneFrameHeadless)
    ->Arg(1)
    ->Arg(0)
    ->ArgName("batched")
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond);

void BM_GameSceneFrameOffscreenGl(benchmark::State& state) {
    std::string error;
    engine::WindowOptions options;
    options.width = 1280;
    options.height = 720;
    options.vsync = false;
    std::unique_ptr<engine::Window> window = engine::Window::Open(options, error);
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    {
        CityRun run(state.range(0) != 0);
        std::unique_ptr<engine::gl::GlBackend> backend = engine::gl::GlBackend::Create({}, error);
        if (!backend) {
            state.SkipWithError(error.c_str());
            return;
        }
        engine::RenderService::Of(run.World())
            .UseBackend(std::move(backend), window.get(), nullptr);
        for (int i = 0; i < 5; ++i) run.Frame();
        for (auto _ : state) {
            run.Frame();
            window->Present();
        }
        Report(state, run);
        run.World().Shutdown();
    }
}
BENCHMARK(BM_GameSceneFrameOffscreenGl)
    ->Arg(1)
    ->Arg(0)
    ->ArgName("batched")
    ->Iterations(60)
    ->Unit(benchmark::kMillisecond);

}  // namespace
