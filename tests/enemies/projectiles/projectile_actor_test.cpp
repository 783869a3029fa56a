/*
 * Fires a projectile emitter built in code and checks what comes out: single rounds with flash and
 * shell, spread pellets, held rapid fire, and missile salvos with their guidance. The fixture
 * first writes small templates, and its helper points one kind of projectile at them, so a test
 * sets just the fields it is about before firing. Rounds and effects are then found in the world
 * by object name, in hierarchy order, which is why some checks index into the result. Forces are
 * read as the velocity left after one physics step, and delays by stopping shortly before and
 * after them.
 */
#include "enemies/projectiles/projectile_actor.h"

#include "enemies/projectiles/exploding_projectile.h"
#include "tests/enemies/projectiles/projectile_fixture.h"

namespace projtest {
namespace {

class ProjectileActorTest : public ProjectileTest {
  protected:
    ProjectileActorTest() {
        // Gravity is off so that a round's velocity comes from the firing force alone.
        WriteAsset("templates/Test/Round.json", R"({"object": {"name": "Round",
            "components": [{"type": "Rigidbody", "fields": {"useGravity": false}},
                           {"type": "ExplodingProjectile"}]}})");
        WriteAsset("templates/Test/Flash.json", R"({"object": {"name": "Flash", "tag": "FX"}})");
        WriteAsset("templates/Test/Shell.json", R"({"object": {"name": "Shell", "tag": "FX"}})");
    }

    /// An emitter at the origin facing +z with one kind firing `round`.
    projectileActor* Gun(const char* round = "Test/Round") {
        engine::SceneObject* o = world().CreateObject("Gun");
        auto* gun = o->AddComponent<projectileActor>();
        projectileActor::projectile kind;
        kind.name = "test";
        kind.bombPrefab.SetName(round);
        kind.muzzleflare.SetName("Test/Flash");
        kind.shellPrefab.SetName("Test/Shell");
        // Equal ends leave a single possible force, which the exact velocity check (100 x 3 x 0.02
        // = 6) depends on.
        kind.min = kind.max = 100;
        gun->bombList.push_back(kind);
        return gun;
    }
};

TEST_F(ProjectileActorTest, ARoundCarriesTheEmittersOwnerAndPowerWithItsFlashAndShell) {
    projectileActor* gun = Gun();
    gun->isPlayer = true;
    gun->fitPower = 7;
    gun->bombList[0].hasShells = true;
    gun->Fire();
    ASSERT_EQ(Named("Round").size(), 1u);
    auto* round = Named("Round")[0]->GetComponent<ExplodingProjectile>();
    EXPECT_TRUE(round->isPlayer);
    EXPECT_EQ(round->fitPower, 7);
    ASSERT_EQ(Named("Flash").size(), 1u);
    EXPECT_EQ(Named("Flash")[0]->Parent(), &gun->Object()) << "the flash follows the muzzle";
    EXPECT_EQ(Named("Shell").size(), 1u);
    // Two frames are 0.033 s, enough for one 0.02 s physics step but not for the second, which
    // falls due at 0.04 s.
    Frames(2);
    // Force 100 x 3 for one 0.02 s step on 1 kg.
    EXPECT_NEAR(round->GetComponent<engine::Rigidbody>()->Velocity().z, 6.0f, 1e-3f);

    // The first flash still hangs under the gun, so the check below takes the last one in
    // hierarchy order to get the flash of this second shot.
    game().SetGamePause(true);
    gun->Fire();
    EXPECT_EQ(Named("Flash").back()->Parent(), nullptr) << "paused, the flash stays put";
}

TEST_F(ProjectileActorTest, SpreadShotsFireAPelletFromEachOfTheFirstLocators) {
    projectileActor* gun = Gun();
    gun->bombList[0].shotgunBehavior = true;
    gun->bombList[0].shotgunPellets = 2;
    // Three locators for two pellets: the one at x = 2 must stay unused. Element 0 of the rounds
    // is the main round, and the pellets follow in locator order.
    for (float x : {-1.0f, 1.0f, 2.0f}) {
        engine::SceneObject* locator = world().CreateObject("Locator");
        locator->Transform().SetPosition({x, 0, 0});
        gun->shotgunLocator.emplace_back(locator);
    }
    gun->fitPower = 5;
    gun->Fire();
    const auto rounds = Named("Round");
    ASSERT_EQ(rounds.size(), 3u) << "the round and two pellets";
    EXPECT_EQ(rounds[1]->Transform().Position().x, -1.0f);
    EXPECT_EQ(rounds[2]->Transform().Position().x, 1.0f);
    EXPECT_EQ(rounds[1]->GetComponent<ExplodingProjectile>()->fitPower, 0)
        << "pellets do not carry the power";
}

TEST_F(ProjectileActorTest, HoldingTheTriggerFiresAtTheCooldownAndLettingGoStops) {
    projectileActor* gun = Gun();
    gun->bombList[0].rapidFire = true;
    gun->bombList[0].rapidFireCooldown = 0.1f;
    // Together with the cooldown this makes 0.105 s between rounds. Six frames gather only 0.1 s
    // and seven gather 0.117 s, so the rounds come seven frames apart.
    gun->rapidFireDelay = 0.005f;
    gun->FireStart();
    EXPECT_EQ(Named("Round").size(), 1u);
    Frames(60);
    // A round whenever the gathered time passes 0.105 s: frames 8, 15, ..., 57.
    EXPECT_EQ(Named("Round").size(), 9u);
    // Thirty more frames would have room for four rounds at seven frames each, so an unchanged
    // count shows that the firing has really stopped.
    gun->FireEnd();
    EXPECT_EQ(gun->FiringTimer(), 0.0f);
    Frames(30);
    EXPECT_EQ(Named("Round").size(), 9u);
}

TEST_F(ProjectileActorTest, SwitchWrapsAndSetFitTypeRefusesKindsThatAreNotThere) {
    projectileActor* gun = Gun();
    gun->bombList.resize(3);
    struct Case {
        int from, by, to;
    };
    // Running past the end gives the first kind and running below zero gives the last, also for
    // steps longer than the list: 1 + 5 = 6 ends at 0, and 1 - 5 = -4 ends at 2.
    for (const Case c :
         {Case{0, 1, 1}, Case{2, 1, 0}, Case{0, -1, 2}, Case{1, 5, 0}, Case{1, -5, 2}}) {
        gun->bombType = c.from;
        gun->Switch(c.by);
        EXPECT_EQ(gun->bombType, c.to) << c.from << " by " << c.by;
    }
    gun->SetFitType(1);
    EXPECT_EQ(gun->bombType, 1);
    // With three kinds the valid indices are 0 to 2, so 3 is the first one refused, and the
    // earlier choice of 1 stays.
    gun->SetFitType(3);
    EXPECT_EQ(gun->bombType, 1);
    // With no kinds left, neither call may index into the list or divide by its size; Switch falls
    // back from 1 to 0.
    gun->bombList.clear();
    gun->Fire();  // nothing to fire: one line in the log, no round
    gun->Switch(1);
    EXPECT_EQ(gun->bombType, 0);
    EXPECT_TRUE(Named("Round").empty());
}

TEST_F(ProjectileActorTest, ATenMissileSalvoShakesTheCameraAndFansOutAcrossTheHerosRightAxis) {
    // For ten missiles the index runs from -4 to 5, so the fan is not symmetric: missile 5 goes
    // straight and there is one more on the positive side.
    for (int k = 1; k <= 10; ++k) EXPECT_EQ(projectileActor::SpreadIndex(k, 10), k - 5);

    engine::SceneObject* hero = Hero({0, 0, -5});
    hero->Transform().SetEulerAngles({0, 90, 0});  // its right is world -z
    projectileActor* gun = Gun("Test/Missile");
    // The counter stands in for the camera: it answers the ShakeCamera message and counts it.
    HitCounter* camera = Target("Untagged", {0, 10, -10});
    gun->CameraShakeCaller = &camera->Object();
    bool done = false;
    gun->FireFeiDanStart(glm::vec3(0, 0, 50), [&] { done = true; });
    const auto missiles = Named("Missile");
    ASSERT_EQ(missiles.size(), 10u);
    EXPECT_EQ(camera->shakes, 10) << "a shake per missile";
    Frames(2);  // one physics step: force x 0.02 s on 1 kg
    const glm::vec3 right = hero->Transform().Right();
    for (size_t i = 0; i < missiles.size(); ++i) {
        const glm::vec3 v = missiles[i]->GetComponent<engine::Rigidbody>()->Velocity();
        // The loop counts from 0 where SpreadIndex counts from 1, hence i - 4. Missile 0 gets -4
        // and is expected at +160 along the hero's right, missile 4 at 0, and missile 9 at -200.
        const float d = static_cast<float>(static_cast<int>(i) - 4);
        EXPECT_NEAR(v.y, 60.0f, 0.5f) << i;
        EXPECT_NEAR(glm::dot(v, right), -40.0f * d, 0.5f) << i;
    }
    EXPECT_FALSE(done);
    Seconds(0.3f);
    EXPECT_TRUE(done) << "the salvo's follow-up runs 0.3 s after it";
}

TEST_F(ProjectileActorTest, GuidanceSendsMissilesAtTheirAimAndDoesNothingForOneThatIsGone) {
    projectileActor* gun = Gun("Test/Missile");
    gun->FeiDanCount = 2;
    engine::SceneObject* target = world().CreateObject("Aim");
    target->Transform().SetPosition({0, 0, 40});
    gun->FireFeiDanStart(target, nullptr);
    auto missiles = Named("Missile");
    ASSERT_EQ(missiles.size(), 2u);
    // Destroyed before any guidance step has run, so the guidance meets a missing missile while
    // the other one still has to be steered.
    world().Destroy(missiles[1]);  // one missile is shot down at once
    // Stops the clock between the halt at 0.2 s and the turn towards the aim; by 0.4 s the missile
    // has to be moving again, within about 18 degrees of the target.
    Seconds(0.25f);
    engine::Rigidbody* live = missiles[0]->GetComponent<engine::Rigidbody>();
    EXPECT_NEAR(glm::length(live->Velocity()), 0.0f, 1e-4f) << "stopped 0.2 s in";
    Seconds(0.15f);
    const glm::vec3 v = live->Velocity();
    EXPECT_GT(glm::dot(glm::normalize(v), glm::normalize(glm::vec3(0, 0, 40) - live->Position())),
              0.95f);

    // A salvo at an object that is gone by the time the missiles turn stays where it stopped.
    gun->FireFeiDanStart(target, nullptr);
    missiles = Named("Missile");
    world().Destroy(target);
    Seconds(0.5f);
    // Starts at 1 because element 0 is the survivor of the first salvo, which is still moving; the
    // new missiles come after it.
    for (size_t i = 1; i < missiles.size(); ++i) {
        EXPECT_NEAR(glm::length(missiles[i]->GetComponent<engine::Rigidbody>()->Velocity()), 0.0f,
                    1e-4f);
    }
}

}  // namespace
}  // namespace projtest
