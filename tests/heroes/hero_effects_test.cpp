// The energy ball in flight, the skills' damage volume and the model that leaves the physics,
// in small physics scenes stepped frame by frame; the ball is the game's own template.
#include "heroes/lazer_beam.h"
#include "heroes/magic_fit.h"
#include "heroes/player_mesh_ctrl.h"
#include "heroes/projectile_mover_player.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/engine/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/components/line_renderer.h"
#include "tests/heroes/effect_world.h"

namespace {

using herotest::HitProbe;

// Steps small physics scenes and checks how contacts become bursts, damage or a shortened beam.
// Tests place tagged boxes, add the component under test or the game's own template, and read the
// outcome from hit probes, the log and the effects left among the world's root objects. Colliders
// are handed to the physics explicitly once their shape is set. Objects that may destroy
// themselves are followed through handles. Where physics steps are counted the world advances by
// 0.02 s a call, elsewhere by frames of 1/60 s.
class HeroEffects : public herotest::EffectWorldTest {
  protected:
    engine::PhysicsWorld& physics() { return engine::PhysicsWorld::Of(fx()); }

    /// A static box, tagged and on a layer.
    engine::BoxCollider* Box(const char* name, glm::vec3 at, glm::vec3 size, int layer = 0,
                             const char* tag = "Untagged") {
        engine::SceneObject* o = fx().CreateObject(name);
        o->SetLayer(layer);
        o->SetTag(tag);
        o->Transform().SetPosition(at);
        auto* box = o->AddComponent<engine::BoxCollider>();
        box->size = size;
        physics().Add(*box);
        return box;
    }

    /// The energy ball launched as the skill launches it: mover and sphere on, then a push.
    engine::SceneObject* LaunchBall(glm::vec3 at, glm::vec3 velocity) {
        engine::SceneObject* ball =
            fx().Instantiate("PreFabs/FX_EnergyBall", at, glm::quat(1, 0, 0, 0));
        EXPECT_NE(ball, nullptr);
        ball->GetComponent<ProjectileMoverPlayer>()->SetEnabled(true);
        ball->GetComponent<engine::SphereCollider>()->SetEnabled(true);
        ball->GetComponent<engine::Rigidbody>()->SetVelocity(velocity);
        return ball;
    }

    // Looks at root objects only, so it finds effects spawned without a parent and misses those
    // attached to something.
    int Count(const char* name) {
        int n = 0;
        for (engine::SceneObject* root : fx().Roots()) n += root->Name() == name ? 1 : 0;
        return n;
    }
};

TEST_F(HeroEffects, EnergyBallFliesThroughWallsAndBurstsOnTheFirstOtherContact) {
    // The wall fills z from 3.75 to 4.25 and its layer alone lets the ball through; the soldier's
    // near face is at 10 - 0.5 = 9.5.
    Box("Wall", {0, 1.5f, 4}, {6, 6, 0.5f}, ProjectileMoverPlayer::kPassLayer);
    Box("Soldier", {0, 1.5f, 10}, {2, 3, 1}, 0, "Enemy");
    engine::LogCapture log;
    engine::Handle<engine::SceneObject> ball(LaunchBall({0, 1.5f, 0}, {0, 0, 12}));
    // Taken before the flight, while the trail is still a child of the ball; after the burst it
    // can no longer be found there.
    engine::Handle<engine::SceneObject> trail(&ball->Transform().Find("Trail")->Object());
    FxFrames();
    EXPECT_EQ(Count("FX_EnergyBallFlash"), 1);

    // Through the wall at the speed it came with, and solid again beyond it.
    while (ball && ball->Transform().Position().z < 6.0f) FxFrames();
    ASSERT_TRUE(ball);
    EXPECT_GT(ball->GetComponent<engine::Rigidbody>()->Velocity().z, 11.5f);
    EXPECT_FALSE(ball->GetComponent<engine::SphereCollider>()->isTrigger);
    EXPECT_EQ(Count("FX_EnergyBallHit"), 0);
    EXPECT_EQ(Count("FX_EnergyBallFlash"), 0);  // gone after its particle duration

    // The remaining 3.5 units take about 0.3 s at 12 units a second, so 60 frames are ample.
    for (int i = 0; i < 60 && ball; ++i) FxFrames();
    EXPECT_FALSE(ball);
    EXPECT_TRUE(log.Contains("Attack"));
    ASSERT_EQ(Count("FX_EnergyBallHit"), 1);
    EXPECT_EQ(Count("FX_EnergyStorm"), 1);
    // The hit sits off the soldier's face by hitOffset, looking back along the contact normal.
    engine::SceneObject* hit = fx().Find("FX_EnergyBallHit");
    EXPECT_NEAR(hit->Transform().Position().z, 9.5f - 0.3f, 0.1f);
    EXPECT_NEAR(hit->Transform().Forward().z, -1.0f, 1e-3f);
    // The trail stays behind, on its own, and fades out.
    ASSERT_TRUE(trail);
    EXPECT_EQ(trail->Parent(), nullptr);
    for (int i = 0; i < 60; ++i) FxFrames();
    EXPECT_FALSE(trail);
}

TEST_F(HeroEffects, EnergyBallBurstsOnceAndThenIgnoresContacts) {
    // Two soldiers touched in the same step (or in later steps of the frame in which it burst).
    engine::SceneObject* ball = LaunchBall({0, 1.5f, 0}, {0, 0, 12});
    FxFrames();
    auto* mover = ball->GetComponent<ProjectileMoverPlayer>();
    engine::BoxCollider* first = Box("First", {0, 1.5f, 1}, {1, 1, 1}, 0, "Enemy");
    engine::BoxCollider* second = Box("Second", {0, 1.5f, 1}, {1, 1, 1}, 0, "Car");
    engine::LogCapture log;
    for (engine::BoxCollider* other : {first, second}) {
        // The contacts are built by hand and delivered one after the other with no step between
        // them, which fixes the order and makes sure both reach the same ball.
        engine::Collision c;
        c.collider = other;
        c.object = &other->Object();
        c.contactCount = 1;
        c.contacts[0].point = {0, 1.5f, 0.5f};
        c.contacts[0].normal = {0, 0, -1};
        mover->OnCollisionEnter(c);
    }
    EXPECT_TRUE(mover->HasBurst());
    EXPECT_FALSE(mover->isLisght);
    // The sphere goes off at the first contact, without waiting for the ball object itself to be
    // removed.
    EXPECT_FALSE(ball->GetComponent<engine::SphereCollider>()->IsActiveAndEnabled());
    FxFrames();
    EXPECT_EQ(Count("FX_EnergyBallHit"), 1);
    EXPECT_EQ(Count("FX_EnergyStorm"), 1);
    const std::vector<std::string> lines = log.Lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string("Attack")), 1);
}

TEST_F(HeroEffects, DamageVolumeHitsEveryThirdStepOfStay) {
    struct Case {
        const char* tag;
        int steps;
        int damage;
    };
    // Each stay adds one to a count and every third one deals 20: two steps give nothing, three
    // give 20, six give 40. A car counts like an enemy, while the player takes nothing however
    // long it stays.
    for (const Case& c : {Case{"Enemy", 2, 0}, Case{"Enemy", 3, 20}, Case{"Enemy", 6, 40},
                          Case{"Car", 3, 20}, Case{"Player", 6, 0}}) {
        engine::SceneObject* volume = fx().CreateObject("Volume");
        auto* sphere = volume->AddComponent<engine::SphereCollider>();
        sphere->radius = 2;
        sphere->isTrigger = true;
        physics().Add(*sphere);
        auto* fit = volume->AddComponent<MagicFit>();
        engine::BoxCollider* target = Box("Target", {0.5f, 0, 0}, {1, 1, 1}, 0, c.tag);
        auto* body = target->Object().AddComponent<engine::Rigidbody>();
        // Kinematic, so the target stays inside the volume instead of falling out of it during the
        // steps.
        body->isKinematic = true;
        auto* probe = target->Object().AddComponent<HitProbe>();
        for (int i = 0; i < c.steps; ++i) fx().Step(0.02f);
        EXPECT_EQ(probe->damage, c.damage) << c.tag << " for " << c.steps << " steps";
        EXPECT_EQ(probe->hits, c.damage / MagicFit::kDamage);
        if (c.damage == 0 && std::string_view(c.tag) == "Enemy") {
            // The two stays are kept in the count even though no hit has come of them yet.
            EXPECT_EQ(fit->attack, 2.0f);
        }
        // Both objects go, and a step is run, before the next row starts; otherwise the old volume
        // would hit the new target too.
        fx().Destroy(volume);
        fx().Destroy(&target->Object());
        fx().Step(0.02f);
    }
}

TEST_F(HeroEffects, DamageVolumeCountIsSharedByEveryoneInside) {
    engine::SceneObject* volume = fx().CreateObject("Volume");
    auto* sphere = volume->AddComponent<engine::SphereCollider>();
    sphere->radius = 3;
    sphere->isTrigger = true;
    physics().Add(*sphere);
    volume->AddComponent<MagicFit>();
    int total = 0;
    std::vector<HitProbe*> probes;
    for (float x : {-1.0f, 1.0f}) {
        engine::BoxCollider* target = Box("Target", {x, 0, 0}, {1, 1, 1}, 0, "Enemy");
        target->Object().AddComponent<engine::Rigidbody>()->isKinematic = true;
        probes.push_back(target->Object().AddComponent<HitProbe>());
    }
    // Two inside count two a step: six steps make twelve counts, four hits.
    for (int i = 0; i < 6; ++i) fx().Step(0.02f);
    // Only the sum is checked, because which of the two takes a given hit depends on the order in
    // which their stays arrive within a step.
    for (HitProbe* p : probes) total += p->damage;
    EXPECT_EQ(total, 4 * MagicFit::kDamage);
}

TEST_F(HeroEffects, LaserBeamStopsAtWhatItHitsAndIsSwitchedOnAndOff) {
    engine::BoxCollider* wall = Box("Wall", {0, 1.5f, 10}, {6, 6, 1});
    engine::SceneObject* hero = fx().CreateObject("Hero");
    // The capsule surrounds the place the beam starts from, so a beam that did not leave out its
    // own hero would end at once.
    auto* capsule = hero->AddComponent<engine::CapsuleCollider>();
    capsule->center = {0, 1, 0};
    physics().Add(*capsule);
    engine::SceneObject* laser = fx().Instantiate("PreFabs/FX_Laser", {0, 1.5f, 0},
                                                  glm::quat(1, 0, 0, 0), &hero->Transform());
    auto* beam = laser->GetComponent<LazerBeam>();
    engine::SceneObject* impact = &laser->Transform().Find("Impact")->Object();
    auto* core = laser->Transform().Find("Core")->Object().GetComponent<engine::LineRenderer>();
    FxFrames(2);
    // Not stopped by its own hero; stopped by the wall's face.
    EXPECT_NEAR(beam->Length(), 9.5f, 1e-3f);
    EXPECT_NEAR(core->GetPosition(1).z, 9.5f, 1e-3f);
    EXPECT_TRUE(impact->ActiveSelf());
    EXPECT_NEAR(impact->Transform().Position().z, 9.5f, 1e-3f);

    // Its damage stops at the wall too: a soldier behind it is not burnt.
    engine::BoxCollider* behind = Box("Soldier", {0, 1.5f, 14}, {2, 3, 1}, 0, "Enemy");
    behind->Object().AddComponent<engine::Rigidbody>()->isKinematic = true;
    auto* burnt = behind->Object().AddComponent<HitProbe>();
    FxFrames(30);
    EXPECT_EQ(burnt->damage, 0);

    // With the wall gone the same soldier comes into the beam, which shows that only the wall had
    // kept the damage off.
    fx().Destroy(&wall->Object());
    FxFrames(30);
    EXPECT_GT(burnt->damage, 0);

    fx().Destroy(&behind->Object());
    FxFrames(2);
    // With nothing ahead the beam runs to its full length, and the impact effect is hidden because
    // there is no point to show it at.
    EXPECT_FLOAT_EQ(beam->Length(), beam->maxLength);
    EXPECT_FALSE(impact->ActiveSelf());

    laser->SendMessage("ExcitLazer");
    EXPECT_FALSE(laser->ActiveSelf());
    // Called on the component itself: the object is inactive by now, and this call is what
    // switches it back on.
    beam->StartLazer();
    EXPECT_TRUE(laser->ActiveSelf());
}

TEST_F(HeroEffects, MeshCtrlLeavesThePhysicsFourSecondsAfterItStarts) {
    engine::SceneObject* model = fx().CreateObject("Model");
    model->AddComponent<engine::BoxCollider>();
    model->AddComponent<engine::Rigidbody>()->isKinematic = true;
    model->AddComponent<PlayerMeshCtrl>();
    auto seconds = [&](float s) {
        // One call is one step of 0.02 s, and adding 0.5 rounds to the nearest count: 3.9 s make
        // 195 steps and 0.2 s another 10, so the checks fall at 3.9 and 4.1 s.
        for (int i = 0; i < int(s * 50 + 0.5f); ++i) fx().Step(0.02f);
    };
    seconds(3.9f);
    EXPECT_NE(model->GetComponent<engine::Rigidbody>(), nullptr);
    EXPECT_FALSE(model->GetComponent<engine::BoxCollider>()->isTrigger);
    seconds(0.2f);
    // The body is removed but the collider stays as a trigger, so the model no longer blocks
    // anything yet can still be detected.
    EXPECT_EQ(model->GetComponent<engine::Rigidbody>(), nullptr);
    EXPECT_TRUE(model->GetComponent<engine::BoxCollider>()->isTrigger);
}

}  // namespace
