// Stepping many running tweens: the per-frame cost of the tween phase.
#include <benchmark/benchmark.h>

#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_manager.h"

namespace {

// Times the tweens phase alone, one 60 Hz frame per iteration.
void StepFrames(benchmark::State& state, engine::World& world, int count) {
    engine::TweenManager& tweens = engine::TweenManager::Of(world);
    for (auto _ : state) {
        tweens.Step(1.0f / 60.0f, 1.0f / 60.0f);
        // Makes the compiler treat the memory written by the step as observed, so it cannot drop
        // those writes.
        benchmark::ClobberMemory();
    }
    // Items are single tween steps: 100 iterations over 10000 tweens count as 1,000,000, which
    // keeps the rate comparable if the count changes.
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_StepRunningTweens(benchmark::State& state) {
    engine::World world;
    const int count = static_cast<int>(state.range(0));
    // With 10000 objects each of the four kinds gets 2500. Their durations of 2, 1.5, 1 and 0.5 s
    // are about 120, 90, 60 and 30 frames, so the loops restart together only about every 360
    // frames.
    for (int i = 0; i < count; ++i) {
        engine::SceneObject& o = *world.CreateObject("tweened");
        const float f = static_cast<float>(i);
        // A mix of the kinds a busy city frame runs, each looping so none ends.
        switch (i % 4) {
            case 0:
                engine::Tween::LocalMove(o, {f, 1, 0}, 2.0f).SetLoops(-1);
                break;
            case 1:
                engine::Tween::Rotate(o, {0, f, 0}, 1.5f)
                    .SetEase(engine::Ease::Linear)
                    .SetLoops(-1);
                break;
            case 2:
                engine::Tween::Scale(o, 2.0f, 1.0f).SetLoops(-1);
                break;
            default:
                engine::Tween::LocalMoveBy(o, {0, 1, 0}, 0.5f).SetLoops(-1);
                break;
        }
    }
    StepFrames(state, world, count);
}
BENCHMARK(BM_StepRunningTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_StepRunningShakes(benchmark::State& state) {
    engine::World world;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        engine::SceneObject& o = *world.CreateObject("shaken");
        // Shakes are timed apart from the mix above. Each loop lasts about 30 frames, and the
        // endless looping keeps the number of running tweens constant.
        engine::Tween::ShakePosition(o, 0.5f, engine::ShakeSettings{}).SetLoops(-1);
    }
    StepFrames(state, world, count);
}
BENCHMARK(BM_StepRunningShakes)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
