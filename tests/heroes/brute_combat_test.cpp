// The HUD-driven brute's fights in a small scene: a ground slab, the hero with PlayerMove and
// HulkMove and the brute's animator on a rig with the skill controller, probes for enemies and
// cars in the manager's registries, and grabbable props. Stepped at 1/60 s.
#include "heroes/hulk_move.h"

#include <gtest/gtest.h>

#include "app/frame_driver.h"
#include "core/audio_manager.h"
#include "core/game_manager.h"
#include "enemies/artical_tag.h"
#include "heroes/player_move.h"
#include "heroes/player_skill_ctrl_base.h"
#include "platform/audio/audio_service.h"
#include "platform/engine/time.h"
#include "platform/input/input.hpp"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/register_physics_components.h"
#include "platform/physics/rigidbody.h"
#include "tests/heroes/brute_fixture.h"

namespace {

using BaseMonoManager::GameManager;

// A hero with an empty scene around it. Tests either call the HulkMove button methods and let
// frames play the clips, or call a hit frame directly to check its result alone.
class HudBrute : public brutetest::BruteScene {
  protected:
    HudBrute() {
        hero = MakeHeroRoot();
        hero->AddComponent<PlayerMove>();
        hulk = hero->AddComponent<HulkMove>();
        engine::Animator* rig = AnimatedRig("Model", "Hulk");
        // The rig becomes a child of the hero before the first frame runs, so that frame already
        // sees the finished hierarchy.
        rig->Object().Transform().SetParent(&hero->Transform(), false);
        animator = rig;
        rig->Object().AddComponent<PlayerSkillCtrlBase>();
        Frames();
    }

    // Frames until the combo has ended (or `limit` seconds), counting the hits on `probe`.
    void RunCombo(float limit = 4.0f) {
        // The i == 0 term guarantees one frame even when no combo is running. With the default
        // limit the loop stops after 240 frames, so a combo that never ends fails the caller's
        // check instead of hanging.
        for (int i = 0; i < int(limit * 60) && (hulk->fitIndex != 0 || i == 0); ++i) Frames();
    }
    // Plays of a clip since start-up.
    size_t Plays(const std::string& clip) {
        size_t n = 0;
        // The history is cumulative, so callers take a count before and after and compare the
        // difference.
        for (const auto& record : engine::AudioService::Of(world()).History()) {
            n += record.clip == clip ? 1 : 0;
        }
        return n;
    }
    // Layer 1 is the one the attack raises to weight 1 and the combo's end lowers to 0.
    std::string_view FightState() const { return animator->CurrentStateName(1); }

    engine::SceneObject* hero = nullptr;
    HulkMove* hulk = nullptr;
    engine::Animator* animator = nullptr;
};

TEST_F(HudBrute, OnePressPlaysTheFirstStageAndTheComboEnds) {
    herotest::HitProbe* enemy = Enemy({0, 0, 2});
    hulk->OnHulkFitBtnDown();
    // No frame has run since the press: the stage index, layer weight and state all change within
    // the call itself.
    EXPECT_EQ(hulk->fitIndex, 1);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 1.0f);
    EXPECT_EQ(FightState(), "Atk_1");
    RunCombo();
    EXPECT_EQ(enemy->hits, 1) << "one press, one blow";
    EXPECT_EQ(enemy->damage, 30);
    EXPECT_EQ(hulk->fitIndex, 0);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 0.0f) << "the combo's end lowers the layer";
}

TEST_F(HudBrute, PressesDuringTheClipsQueueTheThreeStages) {
    herotest::HitProbe* enemy = Enemy({0, 0, 2});
    std::vector<std::string> stages;
    hulk->OnHulkFitBtnDown();
    for (int i = 0; i < 4 * 60 && hulk->fitIndex != 0; ++i) {
        // At 60 frames a second, every 15th frame gives four presses a second. The one at i = 0
        // lands in the same frame as the opening press.
        if (i % 15 == 0) hulk->OnHulkFitBtnDown();  // mashing, four presses a second
        const std::string state(FightState());
        // A state held over many frames is noted once. Sampling before the frame catches Atk_1,
        // and the loop ends before the idle state could be added.
        if (stages.empty() || stages.back() != state) stages.push_back(state);
        Frames();
    }
    EXPECT_EQ(stages, (std::vector<std::string>{"Atk_1", "Atk_2", "Atk_3"}));
    EXPECT_EQ(FightState(), "hulkidle");
    EXPECT_EQ(enemy->hits, 3);
    EXPECT_EQ(enemy->damage, 30 + 30 + 40) << "the third stage hits harder";
    EXPECT_EQ(hulk->fitIndex, 0) << "the last stage always ends the combo";
}

TEST_F(HudBrute, AHitLandsOnlyWithinReachOfTheNearestCarAndEnemy) {
    struct Case {
        const char* what;
        glm::vec3 car, enemy;
        int carHits, enemyHits;
        size_t hitSounds, missSounds;
    };
    // The cases bracket each reach: a car is hit at 3.5 units but not at 3.7, an enemy at 2.9 but
    // not at 3.1. Car and enemy each play their own sound, hence two hits or two misses per blow.
    const Case cases[] = {
        {"both in reach, one blow hits both", {3.5f, 0, 0}, {0, 0, 2.9f}, 1, 1, 2, 0},
        {"both just out of reach", {3.7f, 0, 0}, {0, 0, 3.1f}, 0, 0, 0, 2},
    };
    auto* audio = BaseMonoManager::AudioManager::Instance();
    const std::string hitClip(audio->GetAudio(SoundType::拳击_玩家打到敌人).Name());
    const std::string missClip(audio->GetAudio(SoundType::拳击_玩家未打到敌人).Name());
    for (const Case& c : cases) {
        const size_t hitsBefore = Plays(hitClip), missesBefore = Plays(missClip);
        herotest::HitProbe* car = Car(c.car);
        herotest::HitProbe* enemy = Enemy(c.enemy);
        // A farther enemy is never the target, even in reach of nothing else.
        herotest::HitProbe* far = Enemy(c.enemy * 1.5f);
        // Calling the hit frame directly leaves out the combo and its clips, so only distance
        // decides the outcome.
        hulk->OnHulkAnimCallBack(0);
        EXPECT_EQ(car->hits, c.carHits) << c.what;
        EXPECT_EQ(enemy->hits, c.enemyHits) << c.what;
        EXPECT_EQ(far->hits, 0) << c.what;
        EXPECT_EQ(Plays(hitClip) - hitsBefore, c.hitSounds) << c.what;
        EXPECT_EQ(Plays(missClip) - missesBefore, c.missSounds) << c.what;
        // Without this the enemy at 2.9 would still stand in reach during the second case and take
        // the blow.
        Clear();
    }
}

TEST_F(HudBrute, TheHitFramesDealTheirStageDamage) {
    herotest::HitProbe* enemy = Enemy({0, 0, 1});
    // Indexed by hit frame: 0 to 2 and 3 to 5 share the pattern 30, 30, 40, and 6 deals 10. The
    // probe's damage adds up, so each step compares against the value before it.
    const int expected[] = {30, 30, 40, 30, 30, 40, 10};
    for (int i = 0; i < 7; ++i) {
        const int before = enemy->damage;
        hulk->OnHulkAnimCallBack(i);
        EXPECT_EQ(enemy->damage - before, expected[i]) << "hit frame " << i;
    }
}

TEST_F(HudBrute, BadInputDoesNothing) {
    // Grab with nothing in reach: a prop 5 units off is too far.
    Prop("Pole", {0, 0, 5}, ArticlesType::电线杆);
    hulk->OnGetThing();
    EXPECT_FALSE(hulk->lockMove);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 0.0f) << "no pick-up plays";
    // Throw with empty hands.
    hulk->OnThrowThing();
    EXPECT_FALSE(hulk->lockMove);
    EXPECT_NE(FightState(), "Throw");
    // Attack while the game stands still.
    engine::Time::SetTimeScale(0);
    // The press is dropped, not queued: restoring the time scale afterwards starts no attack.
    hulk->OnHulkFitBtnDown();
    engine::Time::SetTimeScale(1);
    EXPECT_EQ(hulk->fitIndex, 0);
    EXPECT_FALSE(animator->GetBool("IsFit"));
}

// One hero goes through all three cases, so each throw must leave the hands empty and movement
// unlocked for the next grab.
TEST_F(HudBrute, GrabsAndThrowsEachKindOfProp) {
    struct Case {
        const char* what;
        bool car;
        ArticlesType type;
    };
    const Case cases[] = {
        {"a pole", false, ArticlesType::电线杆},
        {"a car", true, ArticlesType::电线杆},
        {"a tank barrel", false, ArticlesType::坦克炮口},
    };
    for (const Case& c : cases) {
        engine::SceneObject* thing = Prop(c.what, {0, 0, 2}, c.type);
        brutetest::TearProbe* tank = nullptr;
        // Mounting keeps the barrel's world position, so it stays 2 units ahead and within
        // grabbing reach.
        if (c.type == ArticlesType::坦克炮口) tank = MountOnTank(*thing);
        if (c.car) Register(*thing, true);
        hulk->OnGetThing();
        EXPECT_TRUE(hulk->lockMove) << c.what;
        EXPECT_EQ(FightState(), "PickUP") << c.what;
        // 1.4 s is 84 frames, enough for the pick-up to finish and release the movement lock.
        Seconds(1.4f);
        EXPECT_EQ(hulk->Held(), thing) << c.what << " sits in the hand";
        EXPECT_FALSE(hulk->lockMove) << c.what;
        EXPECT_TRUE(animator->GetBool("HaveThing")) << c.what;
        EXPECT_EQ(thing->Tag(), "Untagged") << c.what;
        if (tank) {
            EXPECT_EQ(tank->calls, 1) << "tearing the barrel off finishes its tank";
        }
        if (c.car) {
            EXPECT_TRUE(Manager().carList.empty()) << "a held car is no target";
        }

        const glm::vec3 before = thing->Transform().Position();
        // The handle turns false once the prop is destroyed, while the raw pointer would dangle.
        // It is checked before thing is read again below.
        engine::Handle<engine::SceneObject> thrown = thing;
        hulk->OnThrowThing();
        Seconds(1.1f);
        ASSERT_TRUE(thrown) << c.what;
        EXPECT_EQ(hulk->Held(), nullptr) << c.what;
        EXPECT_FALSE(hulk->lockMove) << c.what;
        EXPECT_FALSE(animator->GetBool("HaveThing")) << c.what;
        EXPECT_GT(thing->Transform().Position().z, before.z + 2.0f) << c.what << " flies ahead";
        // Together with the 1.1 s above this makes 2.6 s since the throw was asked for, by which
        // time the prop has been destroyed.
        Seconds(1.5f);
        EXPECT_FALSE(thrown) << c.what << " is gone 2 s after the throw";
    }
}

TEST_F(HudBrute, AThrownPropHurtsTheEnemyItHits) {
    engine::SceneObject* pole = Prop("Pole", {0, 0, 1.5f}, ArticlesType::电线杆);
    hulk->OnGetThing();
    Seconds(1.4f);
    ASSERT_EQ(hulk->Held(), pole);
    // The enemy is placed only after the grab, well ahead on the line of flight, and needs a solid
    // box because the plain probe has no collider to strike.
    herotest::HitProbe* enemy = SolidEnemy({0, 1, 9});
    hulk->OnThrowThing();
    Seconds(1.5f);
    EXPECT_GT(enemy->hits, 0) << "a flying prop hurts the enemy it strikes";
    // A prop may strike more than once, so the damage is checked per strike: two hits would make
    // 120.
    EXPECT_EQ(enemy->damage, 60 * enemy->hits) << "60 each time it strikes";
}

TEST_F(HudBrute, TheDesktopKeysAttackAndGrab) {
    engine::Input& input = app::AddInputService(world());
    engine::SceneObject* pole = Prop("Pole", {0, 0, 2}, ArticlesType::电线杆);
    // Each key is held for exactly one frame, so one injected press stands for one tap.
    input.InjectKey(engine::Key::J, true);
    Frames();
    input.InjectKey(engine::Key::J, false);
    EXPECT_GT(hulk->fitIndex, 0) << "J attacks";
    // The single-press combo gets 2 s to play out before the grab is tried.
    Seconds(2);
    input.InjectKey(engine::Key::K, true);
    Frames();
    input.InjectKey(engine::Key::K, false);
    Seconds(1.4f);
    EXPECT_EQ(hulk->Held(), pole) << "K grabs";
    // The same key serves both actions: with the pole in hand it throws instead of grabbing.
    input.InjectKey(engine::Key::K, true);
    Frames();
    input.InjectKey(engine::Key::K, false);
    Seconds(1.1f);
    EXPECT_EQ(hulk->Held(), nullptr) << "K again throws";
}

}  // namespace
