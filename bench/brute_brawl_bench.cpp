// The brute brawling in "GameScene" for a minute of game time, headless; time per frame of the
// whole simulation, with the kills and live objects at the end.
// - BM_BruteBrawlFrame: the siege at crime level 5; the hero punches on (a press every 0.3 s,
//   so the combos chain) and tries a grab every five seconds while the spawner keeps soldiers
//   round it.
// - BM_SkillBrawlFrame: free roam with 20 soldiers round the hero (the fallen replaced each
//   second) and the gift skills firing, one every three seconds in turn (super power, energy
//   ball, super laser, dark hole, heal, dash, head laser, ground smash), with a punch every
//   0.3 s.
#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/game_registry.h"
#include "core/game_manager.h"
#include "core/manager_vars.hpp"
#include "enemies/sliode_enemy_ctrl.h"
#include "heroes/hulk_move.h"
#include "heroes/player_skill_ctrl_base.h"
#include "platform/engine/engine.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kPunchEvery = 18;  // frames

// Loads the game scene in `mode`, runs `warmUp` frames, then one frame per iteration with
// `tick(frame)` before it; the hero never dies.
void Brawl(benchmark::State& state, GameType mode, int warmUp,
           const std::function<void(engine::World&)>& setUp,
           const std::function<void(engine::World&, long)>& tick) {
    bench::UseGameAssets();
    ManagerVars& vars = ManagerVars::GetManagerVars();
    const ManagerVars saved = vars;
    vars.gameType = mode;
    engine::WorldOptions options;
    options.registry = &bench::GameRegistry();
    {
        engine::World world(options);
        world.LoadSceneNow("GameScene");
        auto* manager = BaseMonoManager::GameManager::Instance();
        auto& player = manager->Vars().playerConfig;
        auto keepHeroUp = [&player] { player.HP = player.defcultHP = 1000000000; };
        if (setUp) setUp(world);
        for (int i = 0; i < warmUp; ++i) {
            keepHeroUp();
            world.Step(kFrame);
        }
        const int killsBefore = manager->Kills();
        long frame = 0;
        for (auto _ : state) {
            keepHeroUp();
            tick(world, ++frame);
            world.Step(kFrame);
        }
        state.counters["kills"] = manager->Kills() - killsBefore;
        state.counters["live_objects_end"] = static_cast<double>(world.LiveObjectCount());
        world.Shutdown();
    }
    vars = saved;
}

void BM_BruteBrawlFrame(benchmark::State& state) {
    HulkMove* hulk = nullptr;
    // Five seconds for the first quota passes to bring soldiers in.
    Brawl(
        state, GameType::SIEGE_GAME, 300,
        [&](engine::World& world) { hulk = world.FindObjectOfType<HulkMove>(); },
        [&](engine::World&, long frame) {
            if (!hulk) return;
            if (frame % kPunchEvery == 0) hulk->OnHulkFitBtnDown();
            if (frame % 300 == 150) {
                if (hulk->Held()) {
                    hulk->OnThrowThing();
                } else {
                    hulk->OnGetThing();
                }
            }
        });
    state.counters["brute"] = hulk ? 1 : 0;
}
// One minute of game time at 60 frames a second.
BENCHMARK(BM_BruteBrawlFrame)->Iterations(60 * 60)->Unit(benchmark::kMillisecond);

constexpr int kSoldiers = 20;
constexpr int kSkillEvery = 180;  // frames
constexpr int kRefillEvery = 60;  // frames

using Skill = void (PlayerSkillCtrlBase::*)();
constexpr std::array<Skill, 8> kSkills = {
    &PlayerSkillCtrlBase::OnGiftSuperPower,     &PlayerSkillCtrlBase::OnGiftAirburstBomb,
    &PlayerSkillCtrlBase::InitSuperLayzerSkill, &PlayerSkillCtrlBase::InitDarkHole,
    &PlayerSkillCtrlBase::OnGiftRecower,        &PlayerSkillCtrlBase::OnWuDiBtnClick,
    &PlayerSkillCtrlBase::OnLayZerClick,        &PlayerSkillCtrlBase::OnFitGroundClick};

// Tops the soldiers round `center` up to kSoldiers, on rings 6 to 14 units out.
void Refill(engine::World& world, const glm::vec3& center, std::vector<SliodeEnemyCtrl*>& live,
            int& placed) {
    live.clear();
    world.FindObjectsOfType(live);
    for (int n = static_cast<int>(live.size()); n < kSoldiers; ++n, ++placed) {
        const float angle = static_cast<float>(placed) * 2.39996f;  // golden angle
        const float radius = 6.0f + static_cast<float>(placed % 5) * 2.0f;
        const glm::vec3 at = center + glm::vec3(std::sin(angle), 0.0f, std::cos(angle)) * radius;
        world.Instantiate("PreFabs/Enemy/Soldier", at, glm::quat(1, 0, 0, 0));
    }
}

void BM_SkillBrawlFrame(benchmark::State& state) {
    HulkMove* hulk = nullptr;
    PlayerSkillCtrlBase* skills = nullptr;
    glm::vec3 center(0.0f);
    std::vector<SliodeEnemyCtrl*> live;
    int placed = 0;
    size_t next = 0;
    Brawl(
        state, GameType::GTA_GAME, 120,
        [&](engine::World& world) {
            hulk = world.FindObjectOfType<HulkMove>();
            skills = world.FindObjectOfType<PlayerSkillCtrlBase>();
            if (hulk) center = hulk->Transform().Position();
            Refill(world, center, live, placed);
        },
        [&](engine::World& world, long frame) {
            if (hulk && frame % kPunchEvery == 0) hulk->OnHulkFitBtnDown();
            if (skills && frame % kSkillEvery == 1) {
                (skills->*kSkills[next])();
                next = (next + 1) % kSkills.size();
            }
            if (frame % kRefillEvery == 30) Refill(world, center, live, placed);
        });
    state.counters["soldiers_placed"] = placed;
    state.counters["skills"] = skills ? 1 : 0;
}
// One minute of game time at 60 frames a second.
BENCHMARK(BM_SkillBrawlFrame)->Iterations(60 * 60)->Unit(benchmark::kMillisecond);

}  // namespace
