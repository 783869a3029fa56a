// The hero spawn puts the run's hero kind in the scene, or the brute when the scene has none.
#include "heroes/hero_spawn.h"

#include <gtest/gtest.h>

#include "app/register_game.h"
#include "core/run_config.hpp"
#include "heroes/player_move.h"
#include "heroes/player_move_ctrl.h"
#include "platform/ui/joystick.h"
#include "tests/heroes/hero_fixture.h"

namespace {

// The spawner is built asleep, given its hero names and joystick, then woken, and the tests
// inspect the hero it hands back. GameTypesFirst has to stay the first base, because bases are
// constructed in order and the component types must be registered before HeroTest makes the world.
class HeroSpawnTest : private herotest::GameTypesFirst, public herotest::HeroTest {
  protected:
    // The hero kind lives in the shared RunConfig, which outlives the test, so it is put back to
    // Brute for whatever runs next.
    ~HeroSpawnTest() override { RunConfig::Get().hero = HeroKind::Brute; }

    engine::SceneObject* Spawn(HeroKind kind, engine::ui::Joystick* stick = nullptr) {
        RunConfig::Get().hero = kind;
        engine::SceneObject* at = world().CreateObject("HeroSpawn");
        at->Transform().SetPosition({3, 0, 4});
        at->SetActive(false);  // wakes once its fields are set, as a loaded one does
        auto* spawn = at->AddComponent<HeroSpawn>();
        spawn->brute.SetName("Heroes/Brute");
        spawn->bruteModular.SetName("Heroes/BruteModular");
        spawn->joystick = stick;
        at->SetActive(true);
        // Hero() is read with no frame run in between, so waking the object must already have made
        // the hero.
        return spawn->Hero();
    }
};

TEST_F(HeroSpawnTest, PutsTheRunsHeroKindAtItsPlace) {
    engine::SceneObject* hero = Spawn(HeroKind::ModularBrute);
    ASSERT_TRUE(hero);
    EXPECT_TRUE(hero->GetComponent<PlayerMoveCtrl>());
    EXPECT_EQ(hero->Transform().Position(), glm::vec3(3, 0, 4));
    EXPECT_EQ(hero->Tag(), "Player");
    // This adds a second spawner at the same place; the component found on the hero tells the
    // kinds apart, PlayerMove for the brute and PlayerMoveCtrl for the modular one.
    hero = Spawn(HeroKind::Brute);
    ASSERT_TRUE(hero);
    EXPECT_TRUE(hero->GetComponent<PlayerMove>());
    // Spawn fills in only the two brute names, so the flying kind has nothing to load.
    hero = Spawn(HeroKind::Flying);
    ASSERT_TRUE(hero) << "a kind the scene lacks: the brute comes";
    EXPECT_TRUE(hero->GetComponent<PlayerMove>());
}

TEST_F(HeroSpawnTest, HandsTheScenesMovementJoystickToTheHero) {
    auto* stick = world().CreateObject("JoystickMove")->AddComponent<engine::ui::Joystick>();
    engine::SceneObject* hero = Spawn(HeroKind::Brute, stick);
    ASSERT_TRUE(hero);
    EXPECT_EQ(hero->GetComponent<PlayerMove>()->joystick.Get(), stick);
}

}  // namespace
