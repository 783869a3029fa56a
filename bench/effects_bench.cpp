// Frames full of the game's effect templates on the null render back end: every effect three
// times over, kept alive and emitting (the heaviest a fight looks), and the cost of one punch's
// hit effect coming and going.
#include <vector>

#include <benchmark/benchmark.h>

#include "core/core_components.h"
#include "heroes/hero_components.h"
#include "platform/engine/paths.h"
#include "platform/engine/world.h"
#include "platform/physics/register_physics_components.h"
#include "platform/render/components/camera.h"
#include "platform/render/components/effect_animator.h"
#include "platform/render/components/particle_system.h"
#include "platform/render/register_render_components.h"
#include "platform/render/render_service.h"

namespace {

// The twelve names match the 12 in the position formula of BM_EffectsFrame, so each pass over them
// fills one row of the grid. Change the count and the rows no longer line up with the copies.
const char* const kEffects[] = {
    "PreFabs/FX_Hit",        "PreFabs/FX_HoldHit",       "PreFabs/FX_GroundSmash",
    "PreFabs/FX_DarkHole",   "PreFabs/FX_Recover",       "PreFabs/FX_LevelUp",
    "PreFabs/FX_Dash",       "PreFabs/FX_PowerUp",       "PreFabs/FX_Laser",
    "PreFabs/FX_EnergyBall", "PreFabs/FX_EnergyBallHit", "PreFabs/FX_EnergyStorm"};

// Called right after the world is made, since the asset root and the component types have to be in
// place before either benchmark asks for a template.
void Prepare(engine::World& world) {
    engine::SetAssetRoot(HEROCITY_ASSET_DIR);
    RegisterCoreComponents(world.GetRegistry());
    RegisterHeroComponents(world.GetRegistry());
    engine::RegisterPhysicsComponents(world.GetRegistry());
    engine::RegisterRenderComponents(world.GetRegistry());
    engine::SceneObject* eye = world.CreateObject("Main Camera");
    eye->AddComponent<engine::Camera>();
    eye->Transform().SetPosition({0, 8, -30});
}

void BM_EffectsFrame(benchmark::State& state) {
    engine::World world;
    Prepare(world);
    std::vector<engine::ParticleSystem*> emitters;
    int n = 0;
    for (int copy = 0; copy < 3; ++copy) {
        for (const char* name : kEffects) {
            // Twelve places to a row, x from -33 to 33 in steps of 6, and one row per copy at z 0,
            // 8 and 16. For n = 13 that is x = -27, z = 8.
            const glm::vec3 at(float(n % 12) * 6 - 33, 1, float(n / 12) * 8);
            // Counted ahead of the null check, so a template that does not load leaves its place
            // empty instead of shifting the later ones.
            ++n;
            engine::SceneObject* fx = world.Instantiate(name, at, glm::quat(1, 0, 0, 0));
            if (!fx) continue;
            // Kept going: no end of life, and the one-shot bursts replay.
            std::vector<engine::EffectAnimator*> animators;
            fx->GetComponentsInChildren(animators);
            for (auto* a : animators) a->lifetime = 0;
            fx->GetComponentsInChildren(emitters);
        }
    }
    for (engine::ParticleSystem* p : emitters) {
        // The world has not been stepped since the effects were placed, so all the emitters
        // gathered here start on the same frame.
        p->looping = true;
        p->Play();
    }
    for (int i = 0; i < 120; ++i) world.Step(1.0f / 60.0f);  // particles reach their steady count
    for (auto _ : state) world.Step(1.0f / 60.0f);
    // Summed once after the timed loop, so the counter shows the particles alive at the end of the
    // run, not an average. It has to come before Shutdown, while the emitters still exist.
    int particles = 0;
    for (engine::ParticleSystem* p : emitters) particles += p->ParticleCount();
    state.counters["effects"] = n;
    state.counters["particles"] = particles;
    state.counters["draw_calls"] = engine::RenderService::Of(world).Backend().Stats().drawCalls;
    world.Shutdown();
}
BENCHMARK(BM_EffectsFrame)->Unit(benchmark::kMicrosecond);

void BM_HitEffectComesAndGoes(benchmark::State& state) {
    engine::World world;
    Prepare(world);
    // Done ahead of the loop to keep the first load of the template out of the timed spawns.
    world.LoadTemplate("PreFabs/FX_Hit");
    for (auto _ : state) {
        engine::SceneObject* hit =
            world.Instantiate("PreFabs/FX_Hit", {0, 1, 0}, glm::quat(1, 0, 0, 0));
        // Destroyed before the step, so each iteration pays for a spawn, a removal and one frame,
        // and effects do not pile up from one iteration to the next.
        world.Destroy(hit);
        world.Step(1.0f / 60.0f);
    }
    world.Shutdown();
}
BENCHMARK(BM_HitEffectComesAndGoes)->Unit(benchmark::kMicrosecond);

}  // namespace
