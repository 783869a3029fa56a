// A frame of 100 animated characters (time per character: the frame time / 100): 22 bones each, a
// base layer cross-fading between idle and run and an upper-body layer punching on a trigger, with
// footstep and hit events. Bones are plain objects here; bench/skinned_characters.cpp runs the
// same load on the skinned soldiers and draws them.
#include "bench/bench_animation.h"
#include "platform/anim/stick_rig.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kCharacters = 100;
constexpr float kFrame = 1.0f / 60.0f;

void BM_AnimateHundredCharacters(benchmark::State& state) {
    engine::World world;
    std::vector<engine::Animator*> animators;
    for (int i = 0; i < kCharacters; ++i) {
        engine::SceneObject* c = engine::BuildStickRig(world, "Character");
        c->Transform().SetPosition({float(i % 10) * 2, 0, float(i / 10) * 2});
        animators.push_back(bench::AnimateWithBenchController(*c));
    }
    world.Step(kFrame);
    long frame = 0;
    for (auto _ : state) {
        bench::DriveCrowd(animators, frame);
        world.Step(kFrame);
        ++frame;
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCharacters);
}
BENCHMARK(BM_AnimateHundredCharacters)->Unit(benchmark::kMicrosecond);

}  // namespace
