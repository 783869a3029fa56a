/*
 * Flies rounds and missiles into targets and checks who is hurt, by how much, where the impact
 * effect appears and how long the projectile stays. Round() covers the common case of a fast
 * trigger projectile; tests of solid rounds and missiles build theirs from Flyer. Results are read
 * from HitCounter targets and by counting objects by name, so loops that repeat a scene destroy
 * the root objects and step a frame before the next case. Distances are chosen so that the contact
 * point tells which obstacle stopped the projectile.
 */
#include "enemies/projectiles/exploding_projectile.h"

#include "tests/enemies/projectiles/projectile_fixture.h"

namespace projtest {
namespace {

class ExplodingProjectileTest : public ProjectileTest {
  protected:
    /// A round at z = 0 flying along +z at 50 m/s.
    ExplodingProjectile* Round(bool isPlayer, int fitPower, int fitIndex, bool trigger = true) {
        // The fields are filled in after the component is added but before a frame is stepped, so
        // the round first moves with its final settings. Tests find it later by the name "Round".
        engine::Rigidbody* body = Flyer("Round", {0, 1, 0}, {0, 0, 50}, trigger);
        auto* round = body->Object().AddComponent<ExplodingProjectile>();
        round->isPlayer = isPlayer;
        round->fitPower = fitPower;
        round->fitIndex = fitIndex;
        round->impactPrefab.SetName("Test/Impact");
        round->explosionPrefab.SetName("Test/Blast");
        return round;
    }
};

// Both rounds burst on the hero; they differ in the HP they cost.
TEST_F(ExplodingProjectileTest, TheHerosRoundSparesTheHeroAndAnEnemyRoundCostsOneHP) {
    struct Case {
        bool isPlayer;
        int hpLost;
    };
    for (const Case c : {Case{true, 0}, Case{false, 1}}) {
        SCOPED_TRACE(c.isPlayer ? "hero's round" : "enemy round");
        // The HP carries over from case to case, so the loss is measured from here.
        const int before = HP();
        Hero({0, 1, 6});
        Round(c.isPlayer, 0, 0);
        // At 50 m/s this covers 25 m, well past the hero at z = 6.
        Seconds(0.5f);
        EXPECT_EQ(before - HP(), c.hpLost);
        EXPECT_TRUE(Named("Round").empty()) << "a plain round bursts on the hero";
        ASSERT_EQ(Named("Impact").size(), 1u);
        // Half a unit short of the hero's centre, where the round first touches.
        EXPECT_NEAR(Named("Impact")[0]->Transform().Position().z, 5.5f, 0.05f);
        // Leftover effects would otherwise be counted by Named in the next case.
        for (engine::SceneObject* root : world().Roots()) world().Destroy(root);
        Frames(1);
    }
}

// The enemy stands in front of the ground on the same line. With -1 the round hurts the enemy and
// goes on to the ground; with 0 it ends at the enemy.
TEST_F(ExplodingProjectileTest, FitIndexMinusOneHurtsEnemiesOnItsWayAndBurstsOnlyOnGround) {
    struct Case {
        int fitIndex;
        float impactZ;  // where the impact effect appears
        bool reachesGround;
    };
    // The expected positions are the near faces: the enemy at 5 is met at 4.5, and the ground, 1
    // deep around 12, at 11.5.
    for (const Case c : {Case{-1, 11.5f, true}, Case{0, 4.5f, false}}) {
        SCOPED_TRACE(c.fitIndex);
        HitCounter* enemy = Target("Enemy", {0, 1, 5});
        HitCounter* ground = Target("Ground", {0, 1, 12}, {4, 4, 1});
        Round(false, 10, c.fitIndex);
        Seconds(0.5f);
        EXPECT_EQ(enemy->hits, 1);
        // The damage is fitPower + 1, which is also why the car below takes 5 from a fitPower of
        // 4.
        EXPECT_EQ(enemy->damage, 11) << "fitPower 10 hits for 11";
        EXPECT_EQ(ground->hits, 0) << "ground takes no damage";
        ASSERT_EQ(Named("Impact").size(), 1u);
        EXPECT_NEAR(Named("Impact")[0]->Transform().Position().z, c.impactZ, 0.05f);
        EXPECT_TRUE(Named("Round").empty());
        for (engine::SceneObject* root : world().Roots()) world().Destroy(root);
        Frames(1);
    }
}

// Along the path lie an effect at 3, a road at 5, a trigger volume at 6.5 and a car at 8. An
// impact at 7.5, the car's near face, proves that the first three were passed.
TEST_F(ExplodingProjectileTest, EffectsRoadsAndTriggerVolumesAreFlownThrough) {
    HitCounter* fx = Target("FX", {0, 1, 3});
    HitCounter* volume = Target("Enemy", {0, 1, 6.5f});
    volume->GetComponent<engine::BoxCollider>()->SetTrigger(true);
    engine::SceneObject* road = &Target("Untagged", {0, 1, 5})->Object();
    // The road's tag says nothing, so it has to be recognised by its name.
    road->SetName("Road");
    HitCounter* car = Target("Car", {0, 1, 8});
    Round(true, 4, 0);
    Seconds(0.5f);
    EXPECT_EQ(fx->hits, 0);
    EXPECT_EQ(volume->hits, 0);
    EXPECT_EQ(car->damage, 5);
    EXPECT_NEAR(Named("Impact").at(0)->Transform().Position().z, 7.5f, 0.05f);
}

TEST_F(ExplodingProjectileTest,
       ATimedRoundExplodesWhenItsTimerRunsOutAndEveryRoundGoesAfterTwoSeconds) {
    ExplodingProjectile* timed = Round(true, 0, 0);
    timed->explodeOnTimer = true;
    timed->explosionTimer = 0.5f;
    ExplodingProjectile* plain = Round(true, 0, 0);
    // Renamed so that the two rounds, which start at the same place, can be counted apart.
    plain->Object().SetName("Plain");
    // The checks fall just before and after the two deadlines: 0.45 and 0.55 s around the timer at
    // 0.5, then 1.95 and 2.05 s around the lifetime of 2.
    Seconds(0.45f);
    EXPECT_TRUE(Named("Blast").empty());
    Seconds(0.1f);
    EXPECT_EQ(Named("Blast").size(), 1u);
    EXPECT_TRUE(Named("Round").empty());
    Seconds(1.4f);
    EXPECT_EQ(Named("Plain").size(), 1u);
    Seconds(0.1f);
    EXPECT_TRUE(Named("Plain").empty()) << "a round lives 2 s";
    EXPECT_EQ(Named("Blast").size(), 1u) << "a round that times out without its timer only goes";
}

// The projectile is not a trigger here, so it meets the car through a physical collision. That
// path reports the hit with 0 damage, unlike the fitPower + 1 of a trigger round.
TEST_F(ExplodingProjectileTest, ASolidRoundThatTouchesACarSendsItAHitWithoutDamage) {
    for (const bool missile : {false, true}) {
        SCOPED_TRACE(missile ? "missile" : "round");
        // The car is 4 deep around z = 2, so its near face is at 0. The projectile has 1 unit to
        // go at 4 m/s and arrives after about a quarter of a second.
        HitCounter* car = Target("Car", {0, 1, 2}, {4, 4, 4});
        engine::Rigidbody* body = Flyer("Round", {0, 1, -1}, {0, 0, 4}, false, 0.2f);
        auto* round = body->Object().AddComponent<ExplodingProjectile>();
        round->impactPrefab.SetName("Test/Impact");
        round->Missile = missile;
        Seconds(1.0f);
        EXPECT_EQ(car->hits, 1);
        EXPECT_EQ(car->damage, 0);
        EXPECT_EQ(Named("Impact").size(), 1u);
        // A missile stops where it hit and goes 5 s later; a round goes at once.
        EXPECT_EQ(Named("Round").size(), missile ? 1u : 0u);
        for (engine::SceneObject* root : world().Roots()) world().Destroy(root);
        Frames(1);
    }
}

TEST_F(ExplodingProjectileTest, AMissileSteersToTheTargetAndStopsWhereItHits) {
    // The test does not hand the goal to the missile; the check of missileTarget below shows that
    // the missile found it. The new name keeps the object apart from its tag.
    engine::SceneObject* goal = &Target("Target", {10, 1, 0})->Object();
    goal->SetName("Goal");
    // It starts at rest, so the movement must come from the missile's own steering.
    engine::Rigidbody* body = Flyer("Round", {0, 1, 0}, {0, 0, 0}, true);
    auto* missile = body->Object().AddComponent<ExplodingProjectile>();
    missile->Missile = true;
    missile->projectileSpeed = 20;
    missile->projectileSpeedMultiplier = 0.05f;
    missile->impactPrefab.SetName("Test/Impact");
    Seconds(1.5f);
    EXPECT_EQ(missile->missileTarget.Get(), goal);
    ASSERT_EQ(Named("Impact").size(), 1u);
    EXPECT_NEAR(Named("Impact")[0]->Transform().Position().x, 9.5f, 0.1f);
    ASSERT_EQ(Named("Round").size(), 1u) << "a missile stays a while after its hit";
    const glm::vec3 stoppedAt = missile->Transform().Position();
    // Compares positions well within the 5 s that a missile remains, to show that it really stands
    // still.
    Seconds(0.3f);
    EXPECT_NEAR(glm::distance(missile->Transform().Position(), stoppedAt), 0.0f, 1e-4f);
}

}  // namespace
}  // namespace projtest
