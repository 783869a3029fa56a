// Frames of "GameScene" as a player's run has them: the whole game's components, the hero
// running north up the avenue under a held key with the camera rig following it and both
// occlusion faders at work, for 600 frames on the null back end (simulation and culling) and
// on the GL back end of SDL's offscreen driver (real draws). Reports draw calls and the load
// time of the scene with its navmesh cached.
#include <chrono>
#include <filesystem>
#include <memory>

#include <benchmark/benchmark.h>

#include "app/frame_driver.h"
#include "app/register_game.h"
#include "bench/offscreen_gl.h"
#include "core/run_config.hpp"
#include "platform/engine/engine.h"
#include "platform/input/input.hpp"
#include "platform/render/render_service.h"

namespace {

class GameSceneRun {
  public:
    GameSceneRun() {
        engine::SetAssetRoot(HEROCITY_ASSET_DIR);
        // The navmesh cache of earlier runs, as a player's second start would find it.
        engine::SetDataDir(std::filesystem::temp_directory_path() / "herocity-bench-data");
        app::RegisterGameComponents(world_.GetRegistry());
        input_ = &app::AddInputService(world_);
        RunConfig::Get().hero = HeroKind::Brute;
        const auto start = std::chrono::steady_clock::now();
        world_.LoadSceneNow("GameScene");
        loadMs_ =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        input_->InjectKey(engine::Key::W, true);  // held from here on
        hero_ = world_.FindWithTag("Player");
        start_ = hero_ ? hero_->Transform().Position() : glm::vec3(0.0f);
    }

    void Frame() {
        input_->BeginFrame();
        input_->Update(1.0f / 60.0f);
        world_.Step(1.0f / 60.0f);
    }

    engine::World& World() { return world_; }
    double LoadMs() const { return loadMs_; }
    /// How far the hero ran.
    float Run() const { return hero_ ? glm::distance(hero_->Transform().Position(), start_) : 0; }

  private:
    engine::World world_;
    engine::Input* input_ = nullptr;
    double loadMs_ = 0.0;
    engine::SceneObject* hero_ = nullptr;
    glm::vec3 start_{0.0f};
};

void Report(benchmark::State& state, GameSceneRun& run) {
    const engine::RenderStats& s = engine::RenderService::Of(run.World()).Backend().Stats();
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["shadow_draws"] = s.shadowDrawCalls;
    state.counters["load_ms"] = run.LoadMs();
    state.counters["hero_run_m"] = run.Run();
}

void BM_GameSceneHeroRunHeadless(benchmark::State& state) {
    GameSceneRun run;
    run.Frame();
    for (auto _ : state) run.Frame();
    Report(state, run);
    run.World().Shutdown();
}
BENCHMARK(BM_GameSceneHeroRunHeadless)->Iterations(600)->Unit(benchmark::kMillisecond);

void BM_GameSceneHeroRunOffscreenGl(benchmark::State& state) {
    std::unique_ptr<engine::Window> window;
    GameSceneRun run;
    if (!bench::DrawOffscreen(run.World(), window, state)) return;
    run.Frame();
    for (auto _ : state) {
        run.Frame();
        window->Present();
    }
    Report(state, run);
    run.World().Shutdown();
}
BENCHMARK(BM_GameSceneHeroRunOffscreenGl)->Iterations(600)->Unit(benchmark::kMillisecond);

}  // namespace
