// The brute tearing a lamp post out of "GameScene": what one grab costs the still city (its
// parts lifted out of their batches and put back), and frames of the scene on the GL back end
// of SDL's offscreen driver while he holds the pole over his head, with their draw calls.
#include <filesystem>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/frame_driver.h"
#include "bench/game_registry.h"
#include "bench/offscreen_gl.h"
#include "core/run_config.hpp"
#include "enemies/artical_tag.h"
#include "heroes/hulk_move.h"
#include "platform/engine/engine.h"
#include "platform/render/batch_lift.h"
#include "platform/render/components/mesh_renderer.h"
#include "platform/render/render_service.h"

namespace {

// GameScene with the brute standing by the lamp post nearest to him.
class PoleScene {
  public:
    PoleScene() : world_(Options()) {
        bench::UseGameAssets();
        app::AddInputService(world_);
        RunConfig::Get().hero = HeroKind::Brute;
        world_.LoadSceneNow("GameScene");
        hero_ = world_.FindWithTag("Player");
        if (!hero_) return;
        std::vector<ArticalTag*> tags;
        world_.FindObjectsOfType(tags);
        float best = 1e30f;
        for (ArticalTag* t : tags) {
            if (t->Object().Name() != "LampPost") continue;
            const float d = glm::distance(t->Transform().Position(), hero_->Transform().Position());
            if (d < best) {
                best = d;
                pole_ = &t->Object();
            }
        }
        if (!pole_) return;
        hero_->Transform().SetPosition(pole_->Transform().Position() + glm::vec3(0, 0, -1.5f));
        Frame();
    }

    void Frame() { world_.Step(1.0f / 60.0f); }
    engine::World& World() { return world_; }
    engine::SceneObject* Pole() const { return pole_; }
    HulkMove* Brute() const { return hero_ ? hero_->GetComponent<HulkMove>() : nullptr; }

  private:
    static engine::WorldOptions Options() {
        engine::WorldOptions o;
        o.registry = &bench::GameRegistry();
        return o;
    }

    engine::World world_;
    engine::SceneObject* hero_ = nullptr;
    engine::SceneObject* pole_ = nullptr;
};

// One grab's work on the batches: every part of the pole out of its batch and back.
void BM_LampPostLiftAndDrop(benchmark::State& state) {
    PoleScene scene;
    if (!scene.Pole()) {
        state.SkipWithError("GameScene has no lamp post");
        return;
    }
    std::vector<engine::MeshRenderer*> parts;
    scene.Pole()->GetComponentsInChildren(parts, true);
    engine::BatchLift& batches = engine::BatchLift::Of(scene.World());
    for (auto _ : state) {
        for (engine::MeshRenderer* r : parts) batches.Lift(*r);
        for (engine::MeshRenderer* r : parts) batches.Drop(*r);
    }
    state.counters["parts"] = double(parts.size());
    scene.World().Shutdown();
}
BENCHMARK(BM_LampPostLiftAndDrop)->Unit(benchmark::kMillisecond);

void BM_GameSceneHoldingALampPostOffscreenGl(benchmark::State& state) {
    std::unique_ptr<engine::Window> window;
    PoleScene scene;
    HulkMove* brute = scene.Brute();
    if (!brute || !scene.Pole()) {
        state.SkipWithError("GameScene has no brute or no lamp post");
        return;
    }
    if (!bench::DrawOffscreen(scene.World(), window, state)) return;
    brute->OnGetThing();
    for (int i = 0; i < 90; ++i) scene.Frame();  // the pick-up clip plays out
    if (brute->Held() != scene.Pole()) {
        state.SkipWithError("the brute did not pick the lamp post up");
        return;
    }
    for (auto _ : state) {
        scene.Frame();
        window->Present();
    }
    const engine::RenderStats& s = engine::RenderService::Of(scene.World()).Backend().Stats();
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["shadow_draws"] = s.shadowDrawCalls;
    scene.World().Shutdown();
}
BENCHMARK(BM_GameSceneHoldingALampPostOffscreenGl)->Iterations(120)->Unit(benchmark::kMillisecond);

}  // namespace
