// The rocket, the mech shell, the homing missile and the spider shot.

#include "enemies/projectiles/bullect_icon.h"
#include "enemies/projectiles/bullect_spider.h"
#include "enemies/projectiles/is_bullect.h"
#include "enemies/projectiles/rocket_moce.h"
#include "platform/render/components/mesh_renderer.h"
#include "tests/enemies/projectiles/projectile_fixture.h"

namespace projtest {
namespace {

// The projectiles here depend on the order of their children and on their parent, so the two
// builders reproduce that layout by hand.
class HomingTest : public ProjectileTest {
  protected:
    /// A rocket as its template builds it: the body, its "Warhead" child with RocketMoce and
    /// the trigger, and the warhead's children 0 (exhaust) and 1 (explosion, inactive).
    RocketMoce* Rocket(glm::vec3 position) {
        // The returned component sits on the warhead, not on the root. The parent is what flies
        // and turns, so tests that look at the heading go through Parent().
        engine::SceneObject* body = world().CreateObject("Rocket");
        body->Transform().SetPosition(position);
        body->AddComponent<engine::Rigidbody>()->useGravity = false;
        engine::SceneObject* head = world().CreateObject("Warhead");
        head->Transform().SetParent(&body->Transform(), false);
        // These must be added in this order, since the tests read the exhaust as child 0 and the
        // explosion as child 1.
        Child(*head, "Exhaust", true);
        Child(*head, "Explosion", false);
        auto* kinematic = head->AddComponent<engine::Rigidbody>();
        // Set before the body is added to the physics world, so that it enters as kinematic; the
        // trigger below follows the same order.
        kinematic->isKinematic = true;
        engine::PhysicsWorld::Of(world()).Add(*kinematic);
        auto* trigger = head->AddComponent<engine::SphereCollider>();
        trigger->radius = 0.2f;
        trigger->isTrigger = true;
        engine::PhysicsWorld::Of(world()).Add(*trigger);
        head->AddComponent<engine::MeshRenderer>();
        auto* rocket = head->AddComponent<RocketMoce>();
        rocket->expor.SetName("Test/Blast");
        return rocket;
    }

    /// A guided shot with its children 0 (burst, inactive), 1 (body mesh) and 2 (trail).
    template <class Shot>
    Shot* Guided(glm::vec3 position) {
        engine::SceneObject* o = &Flyer("Shot", position, glm::vec3(0.0f), false, 0.1f)->Object();
        // The caller sets the target and then activates the shot.
        o->SetActive(false);  // as a template copy: children first, then it wakes
        Child(*o, "Burst", false);
        Child(*o, "Body", true)->AddComponent<engine::MeshRenderer>();
        Child(*o, "Trail", true);
        auto* shot = o->AddComponent<Shot>();
        return shot;
    }

    // Parents first and sets the state afterwards. The order of the calls fixes the child indices
    // that the tests use.
    engine::SceneObject* Child(engine::SceneObject& parent, const char* name, bool active) {
        engine::SceneObject* c = world().CreateObject(name);
        c->Transform().SetParent(&parent.Transform(), false);
        c->SetActive(active);
        return c;
    }
};

// The car takes 10 damage and gets a blast, while the ground gets neither. What remains of the
// rocket is the same in both cases.
TEST_F(HomingTest, ARocketHurtsAndBlastsACarButOnlyDetonatesOnTheGround) {
    struct Case {
        const char* tag;
        int damage;
        size_t blasts;
    };
    for (const Case c : {Case{"Car", 10, 1}, Case{"Ground", 0, 0}}) {
        SCOPED_TRACE(c.tag);
        HitCounter* hit = Target(c.tag, {0, 1, 8}, {4, 4, 4});
        RocketMoce* rocket = Rocket({0, 1, 0});
        // Fetched before the flight, because the explosion leaves the warhead when it goes off and
        // could no longer be reached as child 1.
        engine::SceneObject& explosion = rocket->Transform().Child(1)->Object();
        // Stops on the very frame of detonation, at most 2 s in. The blast lives for 0.15 s, so a
        // fixed wait could miss it.
        for (int i = 0; i < 120 && !rocket->Detonated(); ++i) Frames(1);
        ASSERT_TRUE(rocket->Detonated());
        EXPECT_EQ(hit->damage, c.damage);
        EXPECT_EQ(Named("Blast").size(), c.blasts);
        Seconds(0.2f);
        EXPECT_TRUE(Named("Blast").empty()) << "the blast is gone 0.15 s later";
        EXPECT_TRUE(explosion.ActiveSelf());
        EXPECT_EQ(explosion.Parent(), nullptr) << "the explosion stays in the scene";
        EXPECT_FALSE(rocket->Transform().Child(0)->Object().ActiveSelf()) << "exhaust off";
        EXPECT_FALSE(rocket->GetComponent<engine::MeshRenderer>()->Enabled());
        // The target is 4 deep around z = 8, so 10 is its far face; a rocket that flew on would be
        // beyond it.
        EXPECT_LT(rocket->Transform().Position().z, 10.0f) << "stopped where it touched";
        for (engine::SceneObject* root : world().Roots()) world().Destroy(root);
        Frames(1);
    }
}

// The goal has no collider, so the rocket cannot detonate on it and the release must come from the
// distance.
TEST_F(HomingTest, ARocketTurnsToItsTargetAndLetsGoWithinFiveUnits) {
    engine::SceneObject* goal = world().CreateObject("Goal");
    goal->Transform().SetPosition({20, 1, 0});
    RocketMoce* rocket = Rocket({0, 1, 0});
    rocket->flloow = goal;
    engine::Transform& body = *rocket->Transform().Parent();
    Seconds(1.5f);
    // A dot product above 0.9 means a heading within about 26 degrees of the goal's direction.
    EXPECT_GT(glm::dot(body.Forward(), glm::vec3(1, 0, 0)), 0.9f) << "turned toward the goal";
    EXPECT_GT(body.Position().x, 1.0f);
    Seconds(6.0f);
    EXPECT_FALSE(rocket->flloow) << "dropped once near";
    world().Destroy(goal);
    // 10.5 s in all since the launch, just past the lifetime.
    Seconds(3.0f);
    EXPECT_TRUE(Named("Rocket").empty()) << "a rocket lives 10 s";
}

TEST_F(HomingTest, MechShellsHurtByTagAndAnEnemyShellCostsTheHeroFiftyOnAnyContact) {
    struct Case {
        bool isPlayer;
        const char* tag;
        bool trigger;
        int hpLost, hits, bulletHits;
    };
    // The first row has no hero near the shell and still costs 50 HP, although dimage is 30. The
    // two NPC rows differ in the collider: a trigger volume is reported as a bullet hit, a solid
    // body as a plain hit.
    const Case cases[] = {
        {false, "Ground", false, 50, 0, 0},
        {true, "Enemy", false, 0, 1, 0},
        {true, "NPC", true, 0, 0, 1},
        {true, "NPC", false, 0, 1, 0},
        {true, "BuildingCanDestory", false, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + (c.trigger ? " trigger" : ""));
        const int hp = HP();
        HitCounter* hit = Target(c.tag, {0, 1, 4}, {4, 4, 1});
        if (c.trigger) hit->GetComponent<engine::BoxCollider>()->SetTrigger(true);
        // No starting velocity is given, so the shell has to propel itself to the target 4 units
        // ahead.
        engine::Rigidbody* body = Flyer("Shell", {0, 1, 0}, {0, 0, 0}, false, 0.2f);
        auto* shell = body->Object().AddComponent<ISBullect>();
        shell->isPlayer = c.isPlayer;
        shell->dimage = 30;
        shell->bulletIndex = 2;
        // Added switched off under the name that the shell's effect carries. After the burst it
        // must be active and still in the world though the shell has gone, so it has to be
        // detached first.
        Child(body->Object(), "Fx_怪死亡爆炸", false);
        Seconds(1.0f);
        EXPECT_EQ(hp - HP(), c.hpLost);
        EXPECT_EQ(hit->hits, c.hits);
        EXPECT_EQ(hit->bulletHits, c.bulletHits);
        EXPECT_TRUE(Named("Shell").empty());
        ASSERT_EQ(Named("Fx_怪死亡爆炸").size(), 1u);
        EXPECT_TRUE(Named("Fx_怪死亡爆炸")[0]->ActiveSelf());
        for (engine::SceneObject* root : world().Roots()) world().Destroy(root);
        Frames(1);
    }
}

// The goal has no collider, so the burst comes from being near and not from a contact.
TEST_F(HomingTest, TheHomingMissileSteersTowardItsTargetBurstsThereAndLeavesItsExplosion) {
    // Far from the origin, so that a push by the sum of the two positions would fly away.
    engine::SceneObject* goal = world().CreateObject("Goal");
    goal->Transform().SetPosition({10, 5, 0});
    BullectIcon* missile = Guided<BullectIcon>({30, 5, 0});
    missile->GetComponent<engine::Rigidbody>()->mass = 10;  // ten pushes of the whole way
    missile->target = goal;
    missile->boomTeXiao.SetName("Test/Blast");
    missile->Object().SetActive(true);
    Seconds(0.7f);
    engine::Rigidbody* body = missile->GetComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    // The goal lies from x = 30 down to 10, so the right way is negative x. A push by the summed
    // positions, (40, 10, 0), would give a positive one.
    EXPECT_LT(body->Velocity().x, -1.0f) << "heads for the goal";
    Seconds(1.5f);
    ASSERT_TRUE(missile->Burst());
    EXPECT_TRUE(missile->Transform().Child(0)->Object().ActiveSelf());
    EXPECT_FALSE(missile->Transform().Child(2)->Object().ActiveSelf());
    EXPECT_FALSE(
        missile->Transform().Child(1)->Object().GetComponent<engine::MeshRenderer>()->Enabled());
    EXPECT_LT(glm::distance(missile->Transform().Position(), goal->Transform().Position()), 1.0f);
    Seconds(1.0f);
    // The shot is removed a while after its burst, but the blast it created stays behind.
    EXPECT_TRUE(Named("Shot").empty());
    EXPECT_EQ(Named("Blast").size(), 1u);
}

TEST_F(HomingTest, AMissileWhoseTargetIsGoneIsNotPushedAndGoesAfterTenSeconds) {
    engine::SceneObject* goal = world().CreateObject("Goal");
    goal->Transform().SetPosition({10, 5, 0});
    BullectIcon* missile = Guided<BullectIcon>({30, 5, 0});
    missile->target = goal;
    missile->Object().SetActive(true);
    // Short enough that the missile has not been pushed yet; the zero velocity below depends on
    // that.
    Seconds(0.3f);
    world().Destroy(goal);
    Seconds(1.0f);
    EXPECT_NEAR(glm::length(missile->GetComponent<engine::Rigidbody>()->Velocity()), 0.0f, 1e-4f);
    EXPECT_FALSE(missile->Burst());
    // Brings the total to 10.1 s.
    Seconds(8.8f);
    EXPECT_TRUE(Named("Shot").empty()) << "a missile lives 10 s";
}

TEST_F(HomingTest, TheMissileHitsTaggedObjectsForThreeAndPassesThroughTheHero) {
    HitCounter* boss = Target("Boos", {0, 1, 8});
    boss->Object().SetName("Boos");
    boss->GetComponent<engine::BoxCollider>()->SetTrigger(true);  // the boss's hit volume
    Target("Player", {0, 1, 3});
    BullectIcon* missile = Guided<BullectIcon>({0, 1, 0});
    // The aim point is far behind the boss, so the end of the missile is due to the hit and not to
    // its arrival.
    missile->targetPos = {0, 1, 30};
    missile->Object().SetActive(true);
    Seconds(3.0f);
    EXPECT_EQ(boss->damage, 3);
    EXPECT_TRUE(Named("Shot").empty());
}

// The point at z = 10 is given as a position without an object, and the shot bursts on nearing it.
TEST_F(HomingTest, TheSpiderShotBurstsNearItsPointAndIsPutAwayAfterward) {
    BullectSpider* shot = Guided<BullectSpider>({0, 1, 0});
    shot->targetPos = {0, 1, 10};
    shot->Object().SetActive(true);
    Seconds(0.4f);
    EXPECT_FALSE(shot->Burst());
    Seconds(3.0f);
    ASSERT_TRUE(shot->Burst());
    EXPECT_TRUE(shot->Transform().Child(0)->Object().ActiveSelf());
    Seconds(1.0f);
    // The shot is switched off and not destroyed, which is why it can still be read here. The
    // burst was seen before the last second began, so its 0.75 s are over.
    EXPECT_FALSE(shot->Object().ActiveSelf()) << "deactivated 0.75 s after its burst";
}

}  // namespace
}  // namespace projtest
