// Hero damage: "BeAttack" on the hero reaches GameManager.HPChange; the worn skin and the
// unlock it brings; the brute's aura and the flying hero's aim.
#include "heroes/player_event.h"

#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "platform/render/components/skinned_mesh_renderer.h"
#include "tests/heroes/hero_fixture.h"

namespace {

using BaseMonoManager::GameManager;

// Makes a manager with an initialised game and a bare tagged hero. PlayerEvent is left to the
// tests, which first arrange the settings and child objects it works with and then attach it. Hits
// and frames follow, and the results are read from the shared config, the probes or the animator.
class HeroDamage : public herotest::HeroTest {
  protected:
    HeroDamage() {
        manager = world().CreateObject("GameManager")->AddComponent<GameManager>();
        manager->InitGame();
        hero = world().CreateObject("Hero");
        hero->SetTag("Player");
    }
    // Reads the shared config afresh on each call, because that is where damage ends up.
    int HP() { return Vars().playerConfig.HP; }

    GameManager* manager = nullptr;
    engine::SceneObject* hero = nullptr;
};

TEST_F(HeroDamage, BeAttackOnTheHeroGoesThroughHPChange) {
    hero->AddComponent<PlayerEvent>();
    const int full = Vars().playerConfig.defcultHP;
    // InitGame left the hero at full health, so the first hit must land on exactly full - 30.
    hero->SendMessage("BeAttack", 30);
    EXPECT_EQ(HP(), full - 30);
    hero->SendMessage("BeAttack");
    EXPECT_EQ(HP(), full - 30) << "a send without a value is 0";
    // A negative amount heals; from full - 30 it would overshoot by 970 without the cap.
    hero->SendMessage("BeAttack", -1000);
    EXPECT_EQ(HP(), full) << "healing stops at full";

    herotest::HitProbe* wingman = Target("Wingman", {0, 0, 0});
    // With a wingman listed, the hit is diverted before it costs the hero anything, and the
    // wingman receives 1 and not the 50 that was sent.
    manager->liaoJiList.emplace_back(&wingman->Object());
    hero->SendMessage("BeAttack", 50);
    EXPECT_EQ(HP(), full) << "the wingman takes it";
    EXPECT_EQ(wingman->damage, 1);
    // Emptying the list makes the hero take hits itself again; five points more than full health
    // must stop at 0 and not go negative.
    manager->liaoJiList.clear();
    hero->SendMessage("BeAttack", full + 5);
    EXPECT_EQ(HP(), 0);
}

TEST_F(HeroDamage, TheWornSkinDressesTheModelAndUnlocksItsBruteSkill) {
    auto& player = Vars().playerConfig;
    ASSERT_GE(player.skinInfos.size(), 2u);
    player.nowUseMarital = player.skinInfos[1].spriteMaritalTexture;
    // Locked by hand first, so that the unlock below can only come from wearing the skin.
    player.skillInfos_Hulk[1].isLock = true;
    engine::SceneObject* model = world().CreateObject("Model");
    model->Transform().SetParent(&hero->Transform());
    engine::SceneObject* body = world().CreateObject("Body");
    body->Transform().SetParent(&model->Transform());
    auto* mesh = body->AddComponent<engine::SkinnedMeshRenderer>();
    // The mesh sits two levels down, under Model and then Body, and must be in place by now: the
    // skin is applied while the component is being added, as no frame runs before the checks.
    hero->AddComponent<BaseMonoManager::Player::PlayerEvent>();
    EXPECT_FALSE(player.skillInfos_Hulk[1].isLock);
    ASSERT_TRUE(mesh->Material()->MainTexture());
    EXPECT_EQ(mesh->Material()->MainTexture(), player.nowUseMarital.Get());
}

TEST_F(HeroDamage, TheInvincibleBruteDestroysWhatItTouches) {
    Vars().gameConfig.isHulk = true;
    hero->AddComponent<BaseMonoManager::Player::PlayerEvent>();
    // The distances bracket the reach around the hero at the origin: enemies are hit at 1.9 but
    // not at 2.1, cars at 2.9 but not at 3.1.
    herotest::HitProbe* nearSoldier = Target("Enemy", {1.9f, 0, 0});
    herotest::HitProbe* farSoldier = Target("Enemy", {0, 0, 2.1f});
    herotest::HitProbe* nearCar = Target("Car", {0, 0, -2.9f});
    herotest::HitProbe* farCar = Target("Car", {3.1f, 0, 0});
    Frames();
    EXPECT_EQ(nearSoldier->hits, 0) << "only while invincible";
    // Nothing has moved since the first frame, so the flag alone accounts for the hits that
    // follow.
    manager->wuDiTime = true;
    Frames();
    EXPECT_EQ(nearSoldier->damage, 10000);
    EXPECT_EQ(farSoldier->hits, 0);
    EXPECT_EQ(nearCar->damage, 10000);
    EXPECT_EQ(farCar->hits, 0);
}

TEST_F(HeroDamage, TheFlyingHeroTurnsToItsLockedTargetAndFights) {
    Vars().gameConfig.isHulk = false;
    engine::Animator* animator = AnimatedRig("Model", "Iron");
    animator->Object().Transform().SetParent(&hero->Transform());
    hero->AddComponent<BaseMonoManager::Player::PlayerEvent>();
    engine::SceneObject* target = world().CreateObject("Target");
    // The target is raised by 3, so looking straight at it would tilt the forward vector to about
    // 0.29 on y; the check for 0 shows that only the heading turns.
    target->Transform().SetPosition({10, 3, 0});
    manager->outPos = target;
    Frames();
    const glm::vec3 forward = hero->Transform().Forward();
    EXPECT_NEAR(forward.x, 1.0f, 1e-4f) << "yaw only, toward +x";
    EXPECT_NEAR(forward.y, 0.0f, 1e-4f);
    EXPECT_TRUE(animator->GetBool("IsFit"));
    // An empty handle means no locked target, and the fighting flag has to drop on the next frame.
    manager->outPos = engine::Handle<engine::SceneObject>();
    Frames();
    EXPECT_FALSE(animator->GetBool("IsFit"));
}

}  // namespace
