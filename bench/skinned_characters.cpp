// 100 generated soldiers (22 bones each: the 21-bone rig and its weapon socket) standing in a
// 10 x 10 block, each with an Animator on two layers, cross-fading and raising events all the
// time (bench/bench_animation.h). One case runs only the animation phase (time per character:
// the time / 100); one runs whole frames on the null back end (animation, bone palettes, bounds,
// visibility, draw lists: the CPU side); one draws them with GL on SDL's offscreen driver,
// shadows included, and counts the draw calls, with the characters instanced (instanced:1) and
// one draw each (instanced:0). On a busy machine LP_NUM_THREADS=0 keeps llvmpipe on the calling
// thread.
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/bench_animation.h"
#include "bench/offscreen_gl.h"
#include "platform/anim/animation_service.h"
#include "platform/engine/engine.h"
#include "platform/render/components/camera.h"
#include "platform/render/components/light.h"
#include "platform/render/components/model_instance.h"
#include "platform/render/gl/gl_backend.h"
#include "platform/render/register_render_components.h"
#include "platform/render/render_service.h"
#include "platform/render/window.h"

namespace {

using namespace engine;

constexpr int kCharacters = 100;
constexpr float kFrame = 1.0f / 60.0f;

struct Street {
    std::unique_ptr<Window> window;
    World world;
    std::vector<Animator*> animators;
    std::string error;
    long frame = 0;

    explicit Street(bool gpu) {
        RegisterRenderComponents(world.GetRegistry());
        if (gpu) {
            std::unique_ptr<gl::GlBackend> backend;
            if (!bench::OpenOffscreenGl(window, backend, error)) return;
            RenderService::Of(world).UseBackend(std::move(backend), window.get(), nullptr);
        }
        SceneObject* eye = world.CreateObject("Camera");
        eye->AddComponent<Camera>();
        eye->Transform().SetPosition({0, 6, -14});
        eye->Transform().LookAt(glm::vec3(0, 0, 6));
        SceneObject* sun = world.CreateObject("Sun");
        sun->AddComponent<Light>();
        sun->Transform().SetEulerAngles({50, 30, 0});
        for (int i = 0; i < kCharacters; ++i) {
            SceneObject* soldier = world.CreateObject("Soldier");
            soldier->SetActive(false);
            soldier->AddComponent<ModelInstance>()->model.SetName("models/Soldier.gltf");
            soldier->Transform().SetPosition({float(i % 10) - 4.5f, 0, float(i / 10) * 1.2f});
            soldier->SetActive(true);
            animators.push_back(bench::AnimateWithBenchController(*soldier));
        }
        world.Step(kFrame);
    }

    void Frame() {
        bench::DriveCrowd(animators, frame++);
        world.Step(kFrame);
    }

    void AnimationOnly() {
        bench::DriveCrowd(animators, frame++);
        AnimationService::Of(world).Step(kFrame);
    }
};

void BM_100SkinnedCharactersAnimation(benchmark::State& state) {
    Street street(false);
    for (auto _ : state) {
        street.AnimationOnly();
        benchmark::ClobberMemory();
    }
    state.counters["characters"] = kCharacters;
    state.SetItemsProcessed(state.iterations() * kCharacters);
}
BENCHMARK(BM_100SkinnedCharactersAnimation)->Unit(benchmark::kMicrosecond);

void BM_100SkinnedCharactersCpuSide(benchmark::State& state) {
    Street street(false);
    for (auto _ : state) {
        street.Frame();
        benchmark::ClobberMemory();
    }
    state.counters["characters"] = kCharacters;
    state.SetItemsProcessed(state.iterations() * kCharacters);
}
BENCHMARK(BM_100SkinnedCharactersCpuSide)->Unit(benchmark::kMicrosecond);

void BM_100SkinnedCharactersDrawn(benchmark::State& state) {
    Street street(true);
    if (!street.window) {
        state.SkipWithError(("no GL: " + street.error).c_str());
        return;
    }
    RenderBackend& backend = RenderService::Of(street.world).Backend();
    backend.SetInstancing(state.range(0) != 0);
    for (auto _ : state) {
        street.Frame();
        benchmark::ClobberMemory();
    }
    state.counters["draw_calls_per_frame"] = backend.Stats().drawCalls;
    state.counters["shadow_draw_calls_per_frame"] = backend.Stats().shadowDrawCalls;
    state.counters["triangles_per_frame"] = backend.Stats().triangles;
    state.SetItemsProcessed(state.iterations() * kCharacters);
}
BENCHMARK(BM_100SkinnedCharactersDrawn)
    ->ArgName("instanced")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

}  // namespace
