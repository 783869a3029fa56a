// The brute among 20 soldiers in free roam of "GameScene" for a minute of game time, headless,
// with its gift skills firing: one skill every three seconds in turn (super power, energy
// ball, super laser, dark hole, heal, dash, head laser, ground smash) and a punch every 0.3 s.
// Soldiers that fall are replaced each second, so 20 stand round the hero throughout. Time per
// frame of the whole simulation, with the soldiers killed and live objects at the end.
#include <array>
#include <cmath>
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
constexpr int kSoldiers = 20;
constexpr int kSkillEvery = 180;  // frames
constexpr int kPunchEvery = 18;   // frames
constexpr int kRefillEvery = 60;  // frames

using Skill = void (PlayerSkillCtrlBase::*)();
constexpr std::array<Skill, 8> kSkills = {
    &PlayerSkillCtrlBase::OnGiftSuperPower,     &PlayerSkillCtrlBase::OnGiftAirburstBomb,
    &PlayerSkillCtrlBase::InitSuperLayzerSkill, &PlayerSkillCtrlBase::InitDarkHole,
    &PlayerSkillCtrlBase::OnGiftRecower,        &PlayerSkillCtrlBase::OnWuDiBtnClick,
    &PlayerSkillCtrlBase::OnLayZerClick,        &PlayerSkillCtrlBase::OnFitGroundClick};

// Tops the soldiers round the hero up to kSoldiers, on a ring 6 to 14 units out.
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
    bench::UseGameAssets();
    ManagerVars& vars = ManagerVars::GetManagerVars();
    const ManagerVars saved = vars;
    vars.gameType = GameType::GTA_GAME;
    engine::WorldOptions options;
    options.registry = &bench::GameRegistry();
    {
        engine::World world(options);
        world.LoadSceneNow("GameScene");
        auto* manager = BaseMonoManager::GameManager::Instance();
        auto& player = manager->Vars().playerConfig;
        auto keepHeroUp = [&player] { player.HP = player.defcultHP = 1000000000; };
        HulkMove* hulk = world.FindObjectOfType<HulkMove>();
        PlayerSkillCtrlBase* skills = world.FindObjectOfType<PlayerSkillCtrlBase>();
        engine::SceneObject* hero = manager->Player();
        const glm::vec3 center = hero ? hero->Transform().Position() : glm::vec3(0.0f);
        std::vector<SliodeEnemyCtrl*> live;
        int placed = 0;
        Refill(world, center, live, placed);
        for (int i = 0; i < 120; ++i) {
            keepHeroUp();
            world.Step(kFrame);
        }
        const int killsBefore = manager->Kills();
        long frame = 0;
        size_t next = 0;
        for (auto _ : state) {
            keepHeroUp();
            ++frame;
            if (hulk && frame % kPunchEvery == 0) hulk->OnHulkFitBtnDown();
            if (skills && frame % kSkillEvery == 1) {
                (skills->*kSkills[next])();
                next = (next + 1) % kSkills.size();
            }
            if (frame % kRefillEvery == 30) Refill(world, center, live, placed);
            world.Step(kFrame);
        }
        state.counters["kills"] = manager->Kills() - killsBefore;
        state.counters["soldiers_placed"] = placed;
        state.counters["live_objects_end"] = static_cast<double>(world.LiveObjectCount());
        state.counters["skills"] = skills ? 1 : 0;
        world.Shutdown();
    }
    vars = saved;
}
// One minute of game time at 60 frames a second.
BENCHMARK(BM_SkillBrawlFrame)->Iterations(60 * 60)->Unit(benchmark::kMillisecond);

}  // namespace
