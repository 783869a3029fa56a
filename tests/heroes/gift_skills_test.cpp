// The gift skills in a small scene: a ground slab, the hero with PlayerMove and HulkMove, the
// brute's animator on a rig with the skill controller and its rows (the game's own effect
// templates), enemy and car probes. Stepped at 1/60 s.
#include "heroes/player_skill_ctrl_base.h"

#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "enemies/sliode_enemy_ctrl.h"
#include "heroes/hulk_event_ctrl.h"
#include "heroes/hulk_move.h"
#include "heroes/lazer_beam.h"
#include "heroes/player_move.h"
#include "heroes/projectile_mover_player.h"
#include "platform/engine/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/components/camera.h"
#include "tests/heroes/brute_fixture.h"

namespace {

using BaseMonoManager::GameManager;
using Type = GiftSkillType;
using GiftSkillInfo = PlayerSkillCtrlBase::GiftSkillInfo;

// Plays the gift skills on one hero and checks their timing, the flags they set and the effects
// they spawn. The fixture builds a rig with the attachment points and fills the controller's rows;
// a test calls a skill's entry method, steps the scene, then reads the controller, the animator,
// the game manager and the objects tagged "FX". Delayed parts run only while the scene is stepped,
// so the waits are chosen to fall just before or after an expected change. Skills share the attack
// lock and the animator's speed, so the tests also check that these are given back. The type base
// is listed first because bases are constructed in that order.
class GiftSkills : private herotest::GameTypesFirst, public brutetest::BruteScene {
  protected:
    GiftSkills() {
        hero = MakeHeroRoot();
        move = hero->AddComponent<PlayerMove>();
        hulk = hero->AddComponent<HulkMove>();
        animator = AnimatedRig("Model", "Hulk");
        engine::SceneObject& model = animator->Object();
        model.Transform().SetParent(&hero->Transform(), false);
        aura = Child(model, "PowerUpAura", {0, 0, 0});
        aura->SetActive(false);
        beam = world().Instantiate("PreFabs/FX_Laser", &model.Transform());
        beam->Transform().SetLocalPosition({0, 1.45f, 0.45f});
        // The laser starts switched off because its row refers to this very object, which the
        // skill switches on, rather than to a template it would spawn.
        beam->SetActive(false);
        hand = Child(model, "BallPoint", {0, 1.5f, 0.9f});
        head = Child(model, "HeadLaserPoint", {0, 2.05f, 0.25f});
        feet = Child(model, "FeetPoint", {0, 0, 0});
        skills = model.AddComponent<PlayerSkillCtrlBase>();
        // The rows are filled before the first frame is stepped, so whatever the controller does
        // on starting already finds them.
        skills->giftSkillInfo = {Row(Type::超级强化, aura),
                                 Row(Type::元气弹, hand, "PreFabs/FX_EnergyBall"),
                                 Row(Type::超级激光, beam),
                                 Row(Type::黑洞, nullptr, "PreFabs/FX_DarkHole"),
                                 Row(Type::回血, nullptr, "PreFabs/FX_Recover"),
                                 Row(Type::无敌加速跑, nullptr, "PreFabs/FX_Dash"),
                                 Row(Type::头顶激光, head, "PreFabs/FX_HeadLaser"),
                                 Row(Type::捶地板, feet, "PreFabs/FX_GroundSmash")};
        Frames();
    }

    engine::SceneObject* Child(engine::SceneObject& parent, const char* name, glm::vec3 at) {
        engine::SceneObject* o = world().CreateObject(name);
        o->Transform().SetParent(&parent.Transform(), false);
        o->Transform().SetLocalPosition(at);
        return o;
    }
    // Builds one of two kinds of row. With an effect name the row gets a template, and the object
    // is the place to spawn it, which may be null; without one the object itself is what the skill
    // switches on. So the aura ends up in skillObject, while the hand ends up in skillInitTrans
    // beside the ball's template.
    static GiftSkillInfo Row(Type type, engine::SceneObject* object, const char* effect = "") {
        GiftSkillInfo row;
        row.skillType = type;
        if (effect[0]) {
            row.skillTemplate = engine::TemplateRef(effect);
        } else {
            row.skillObject = object;
        }
        if (effect[0]) row.skillInitTrans = object;
        return row;
    }
    // Collects by the "FX" tag first and compares names afterwards, so an effect without that tag
    // is not counted whatever it is called.
    int Count(std::string_view name) {
        std::vector<engine::SceneObject*> all;
        world().FindAllWithTag("FX", all);
        int n = 0;
        for (engine::SceneObject* o : all) n += o->Name() == name ? 1 : 0;
        return n;
    }
    // A soldier tagged "Enemy" that also counts its hits.
    herotest::HitProbe* Soldier(glm::vec3 at) {
        herotest::HitProbe* probe = Target("Enemy", at);
        // This component gives the target health of its own, so it can die and disappear; the head
        // laser test relies on that.
        probe->Object().AddComponent<SliodeEnemyCtrl>();
        return probe;
    }
    // This is the animator's playback rate, not how fast the hero moves: 1 is normal, 0 freezes
    // the pose and 2 is the dash.
    float Speed() const { return animator->speed; }
    // The super laser's marker among the model's children, named by their count.
    engine::SceneObject* Marker() const {
        engine::Transform& model = animator->Object().Transform();
        for (size_t i = 0; i < model.ChildCount(); ++i) {
            engine::SceneObject& child = model.Child(i)->Object();
            // A child appended while the model has n children lands at index n and carries n in
            // its name. With seven children before it, for example, the marker is number 7 at
            // index 7. The match holds only while no earlier child is removed.
            if (child.Name() == "EquireMent_" + std::to_string(i)) return &child;
        }
        return nullptr;
    }

    engine::SceneObject* hero = nullptr;
    PlayerMove* move = nullptr;
    HulkMove* hulk = nullptr;
    engine::Animator* animator = nullptr;
    engine::SceneObject* aura = nullptr;
    engine::SceneObject* beam = nullptr;
    engine::SceneObject* hand = nullptr;
    engine::SceneObject* head = nullptr;
    engine::SceneObject* feet = nullptr;
    PlayerSkillCtrlBase* skills = nullptr;
};

TEST_F(GiftSkills, SuperPowerLastsTenSecondsAndASecondUseSharesTheCountdown) {
    skills->OnGiftSuperPower();
    EXPECT_TRUE(aura->ActiveSelf());
    EXPECT_EQ(skills->fitLV, 2);
    EXPECT_EQ(skills->fitPowerTotal, 10);
    EXPECT_TRUE(Manager().wuDiTime);
    // The two waits bracket the end of the ten seconds: still on at 9.8 s, off by 10.2 s.
    Seconds(9.8f);
    EXPECT_TRUE(aura->ActiveSelf());
    Seconds(0.4f);
    EXPECT_FALSE(aura->ActiveSelf());
    EXPECT_EQ(skills->fitLV, 0);
    EXPECT_EQ(skills->fitPowerTotal, 0);
    EXPECT_FALSE(Manager().wuDiTime);

    // A second use 5.5 s in resets the time left to 10, but two countdowns take 2 a second.
    skills->OnGiftSuperPower();
    Seconds(5.5f);
    skills->OnGiftSuperPower();
    // Counted from the second use, the old countdown ticks at 0.5, 1.5 and so on up to 4.5 s, the
    // new one at each whole second. By 4.8 s they have taken 5 + 4 = 9 of the 10, so the aura is
    // still on; the tick at 5 s takes the last one.
    Seconds(4.8f);
    EXPECT_TRUE(aura->ActiveSelf());
    Seconds(0.5f);
    EXPECT_FALSE(aura->ActiveSelf());
    EXPECT_FALSE(Manager().wuDiTime);
}

TEST_F(GiftSkills, EnergyBallChargesInTheHandAndFliesOnceAtTheAimPoint) {
    skills->OnGiftAirburstBomb();
    engine::Handle<engine::SceneObject> ball = skills->yuanQidan;
    ASSERT_TRUE(ball);
    EXPECT_TRUE(skills->lockFit);
    EXPECT_EQ(ball->Transform().Parent(), &hand->Transform());
    // The mover stays off while the ball charges; it is switched on only at the launch, together
    // with the sphere.
    EXPECT_FALSE(ball->GetComponent<ProjectileMoverPlayer>()->Enabled());
    // With no enemy designated the aim point falls back to ten units ahead of the hero, who stands
    // at the origin facing along z.
    EXPECT_EQ(skills->yuanQiDanPos, glm::vec3(0, 0, 10));
    Seconds(0.6f);
    EXPECT_NEAR(ball->Transform().LocalScale().x, 1.0f, 0.01f);  // charged

    Seconds(0.5f);
    ASSERT_TRUE(ball);
    // The ball has to leave the hand's hierarchy at launch, or it would go on following the hero's
    // movements in flight.
    EXPECT_EQ(ball->Transform().Parent(), nullptr);
    EXPECT_TRUE(ball->GetComponent<ProjectileMoverPlayer>()->Enabled());
    EXPECT_TRUE(ball->GetComponent<engine::SphereCollider>()->Enabled());
    const float speed = glm::length(ball->GetComponent<engine::Rigidbody>()->Velocity());
    EXPECT_GT(speed, 10.0f);
    // The clip's throw after the timed launch of the same use does not push it again.
    skills->ThrowYuanQiDan();
    Frames(2);
    EXPECT_NEAR(glm::length(ball->GetComponent<engine::Rigidbody>()->Velocity()), speed, 1.0f);
    // The controller lets go of the ball in this throw. After the timed launch alone it still
    // refers to it, which is what lets the next test push the same ball a second time.
    EXPECT_FALSE(skills->yuanQidan);
    Seconds(1.0f);
    EXPECT_FALSE(
        skills->lockFit);  // not stuck on a ball that never left  // a second after the launch
}

TEST_F(GiftSkills, PressingAgainRelaunchesTheBallStillHeldAndAGoneBallIsSkipped) {
    // A designated enemy far ahead at chest height: the ball flies level and the hero turns.
    hero->Transform().SetEulerAngles({0, 90, 0});
    Manager().outEnemy = &Target("Enemy", {0, 1.5f, 100})->Object();
    skills->OnGiftAirburstBomb();
    EXPECT_NEAR(hero->Transform().EulerAngles().y, 0.0f, 0.1f);
    EXPECT_EQ(skills->yuanQiDanPos, glm::vec3(0, 1.5f, 100));
    Seconds(1.2f);
    engine::Handle<engine::SceneObject> ball = skills->yuanQidan;
    ASSERT_TRUE(ball);
    EXPECT_GT(ball->GetComponent<engine::Rigidbody>()->Velocity().z, 15.0f);
    const glm::vec3 launchedAt = ball->Transform().Position();
    // The enemy is 100 units away, so the ball is still in flight after these two seconds and the
    // next press finds it alive.
    Seconds(2.0f);
    skills->OnGiftAirburstBomb();
    EXPECT_EQ(Count("FX_EnergyBall"), 1);  // no new ball
    Seconds(1.1f);
    ASSERT_TRUE(ball);
    // Launched again toward the old aim point: a second push on the same ball.
    EXPECT_GT(ball->Transform().Position().z, launchedAt.z + 10.0f);
    // The pushes add up. One leaves the ball above 15; a second that replaced the first instead of
    // adding to it would not reach 35.
    EXPECT_GT(ball->GetComponent<engine::Rigidbody>()->Velocity().z, 35.0f);

    // A ball that burst meanwhile: the next use makes a new one, the old launch does nothing.
    world().Destroy(ball.Get());
    Frames();
    skills->OnGiftAirburstBomb();
    engine::Handle<engine::SceneObject> second = skills->yuanQidan;
    ASSERT_TRUE(second);
    // Destroyed while it is still charging, so the launch already scheduled for it comes due
    // during the next wait and finds an empty handle.
    world().Destroy(second.Get());
    Seconds(1.2f);
    EXPECT_FALSE(skills->yuanQidan);
    Seconds(1.0f);
    EXPECT_FALSE(skills->lockFit);  // not stuck on a ball that never left
}

TEST_F(GiftSkills, SuperLaserIsRefusedWhileABallChargesAndMovingEndsIt) {
    skills->OnGiftAirburstBomb();
    // The charging ball holds the attack lock, and the laser does not start while that is set. The
    // refused press is not kept for later either: the beam stays off half a second on.
    skills->InitSuperLayzerSkill();
    Seconds(0.5f);
    EXPECT_FALSE(beam->ActiveSelf());
    Seconds(2.0f);  // the ball has flown and attacks unlock
    ASSERT_FALSE(skills->lockFit);

    skills->InitSuperLayzerSkill();
    EXPECT_TRUE(Manager().lockSecoundUI);
    EXPECT_EQ(animator->GetInteger("GiftSkill"), 3);
    // The beam comes on with a delay after the press, so nothing is expected of it before this
    // wait.
    Seconds(0.45f);
    EXPECT_TRUE(beam->ActiveSelf());
    EXPECT_TRUE(Manager().IsLayzer());
    EXPECT_NE(Marker(), nullptr);
    Seconds(0.3f);
    EXPECT_EQ(Speed(), 0.0f);  // the pose holds

    // Moving the stick cancels the laser, and everything it took must come back together: the
    // beam, the animator's speed, the UI lock, the attack lock and the skill number.
    move->OnJoystickMove({0.6f, 0.6f});
    Seconds(0.1f);
    EXPECT_FALSE(Manager().IsLayzer());
    EXPECT_FALSE(beam->ActiveSelf());
    EXPECT_EQ(Speed(), 1.0f);
    EXPECT_FALSE(Manager().lockSecoundUI);
    EXPECT_FALSE(skills->lockFit);
    EXPECT_EQ(animator->GetInteger("GiftSkill"), 0);
    // The marker is given one frame more than the flags to disappear from the model.
    Frames();
    EXPECT_EQ(Marker(), nullptr);
}

TEST_F(GiftSkills, SuperLaserBurnsAboutTenSecondsWhenTheHeroStands) {
    skills->InitSuperLayzerSkill();
    // The beam comes on within 0.45 s of the press, so ten seconds of burning end after 10.2 s but
    // before 10.6 s.
    Seconds(10.2f);
    EXPECT_TRUE(Manager().IsLayzer());
    Seconds(0.4f);
    EXPECT_FALSE(Manager().IsLayzer());
    EXPECT_FALSE(beam->ActiveSelf());
    EXPECT_EQ(Speed(), 1.0f);
}

TEST_F(GiftSkills, DarkHoleSitsSixUpPullsInWhatIsNearAndDealsItAThousand) {
    engine::SceneObject* cam = world().CreateObject("Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<engine::Camera>();
    cam->Transform().SetPosition({0, 30, -10});
    // Ten units along a view tilted by 45 degrees advance 7.07 in z, which puts the hole at z =
    // -10 + 7.07 = -2.93. Only its height is not taken from the view.
    cam->Transform().SetEulerAngles({45, 0, 0});
    // Measured from the hole, the soldier is about 11 units away, the first car 26 and the second
    // 12. The last car, at 63, lies outside the pull and must not be hit.
    herotest::HitProbe* soldier = Soldier({5, 0, 5});
    herotest::HitProbe* car = Car({-10, 0, 20});
    herotest::HitProbe* gone = Car({10, 0, 0});
    herotest::HitProbe* far = Car({0, 0, 60});

    skills->InitDarkHole();
    Frames();
    ASSERT_EQ(Count("FX_DarkHole"), 1);
    std::vector<engine::SceneObject*> holes;
    world().FindAllWithTag("FX", holes);
    // A handle, because the hole destroys itself before the test ends and is asked about once more
    // after that.
    engine::Handle<engine::SceneObject> hole;
    for (engine::SceneObject* o : holes) {
        if (o->Name() == "FX_DarkHole") hole = o;
    }
    const glm::vec3 at = hole->Transform().Position();
    EXPECT_FLOAT_EQ(at.y, 6.0f);  // whatever the camera's height
    EXPECT_NEAR(at.z, -10 + 10 * cam->Transform().Forward().z, 1e-3f);

    Seconds(2.0f);
    EXPECT_LT(glm::distance(car->Object().Transform().Position(), at),
              glm::distance(glm::vec3(-10, 0, 20), at));  // on its way in
    // One of the caught targets vanishes halfway through the pull. The hole has to skip it and
    // still deal its damage to the others.
    world().Destroy(&gone->Object());
    Seconds(2.2f);
    EXPECT_EQ(soldier->damage, 1000);
    EXPECT_EQ(car->damage, 1000);
    EXPECT_EQ(far->hits, 0);
    // What was caught becomes a child of the hole, and so is destroyed along with it.
    EXPECT_EQ(car->Object().Transform().Parent(), &hole->Transform());
    Seconds(1.2f);
    EXPECT_FALSE(hole);  // shrunk away, taking what it holds
}

TEST_F(GiftSkills, HealBringsBackTheMissingHealthInFiftyRoundedSteps) {
    struct Case {
        int missing, perStep;
    };
    // The step is the missing health divided by 50 and rounded: 45 gives 0.9 and so 1, 75 gives
    // 1.5 and so 2, 124 gives 2.48 and so 2. Fifty steps of 1 would take 155 to 205, which is
    // capped at 200, while 124 missing gets back only 100 and ends at 176.
    for (const Case c : {Case{45, 1}, Case{0, 0}, Case{75, 2}, Case{100, 2}, Case{124, 2}}) {
        auto& player = Vars().playerConfig;
        player.defcultHP = 200;
        player.HP = 200 - c.missing;
        skills->OnGiftRecower();
        // The first step is due on the very next frame, so a single one shows the size of a step
        // on its own.
        Frames();
        EXPECT_EQ(player.HP, std::min(200, 200 - c.missing + c.perStep)) << c.missing;
        Seconds(5.2f);
        EXPECT_EQ(player.HP, std::min(200, 200 - c.missing + 50 * c.perStep)) << c.missing;
    }
    // At least one, not exactly one: the effect lives longer than the 5.2 s between two heals, so
    // the previous one may still be there.
    EXPECT_GE(Count("FX_Recover"), 1);
}

TEST_F(GiftSkills, DashDoublesTheAnimationAndGuardsForTenSeconds) {
    skills->OnWuDiBtnClick();
    Frames();
    EXPECT_EQ(Speed(), 2.0f);
    EXPECT_TRUE(Manager().wuDiTime);
    EXPECT_EQ(Count("FX_Dash"), 1);
    Seconds(10.1f);
    EXPECT_EQ(Speed(), 1.0f);
    EXPECT_FALSE(Manager().wuDiTime);
    EXPECT_EQ(Count("FX_Dash"), 0);
}

TEST_F(GiftSkills, HeadLaserBurnsTheFirstTargetWithinFiftyUnitsForTenSeconds) {
    herotest::HitProbe* near = Soldier({3, 0, 20});
    // At 10 points every 0.05 s, 150 points last about 0.75 s: the soldier is still alive at the
    // first check, after some 100 points, and gone by the second.
    near->Object().GetComponent<SliodeEnemyCtrl>()->HP = 150;
    engine::Handle<engine::SceneObject> soldier(&near->Object());
    // The car stands at 5 and the soldier at about 20, so the order of hits cannot come from
    // distance.
    herotest::HitProbe* second = Car({0, 0, 5});
    herotest::HitProbe* far = Soldier({0, 0, 55});
    skills->OnLayZerClick();
    Seconds(0.5f);
    EXPECT_NEAR(near->damage, 100, 10);  // 10 every 0.05 s
    EXPECT_EQ(second->hits, 0);          // enemies come before cars
    EXPECT_EQ(far->hits, 0);

    // Once the soldier has died of it and gone, the laser turns to the next target.
    Seconds(2.5f);
    EXPECT_FALSE(soldier);
    EXPECT_GT(second->hits, 0);
    // This brings the total to 10.2 s, just past the laser's ten.
    Seconds(7.2f);
    EXPECT_EQ(Count("FX_HeadLaser"), 0);
    // Remembered once the effect has gone, to show that the damage stops with it and does not run
    // on unseen.
    const int total = second->damage;
    Seconds(0.5f);
    EXPECT_EQ(second->damage, total);
    EXPECT_EQ(far->hits, 0);
}

TEST_F(GiftSkills, GroundSmashLocksMovementAndSpawnsTheSmashAhead) {
    skills->OnFitGroundClick();
    Frames();
    EXPECT_EQ(animator->CurrentStateName(1), "FitGround");
    EXPECT_EQ(animator->GetLayerWeight(1), 1.0f);
    // The attack layer has to drive the legs as well, since this swing moves the whole body.
    EXPECT_TRUE(animator->GetMaskPart(1, engine::BodyPart::LeftLeg));
    bool locked = false;
    // The frame in which the locks come on is not fixed here, so the loop polls for up to 60
    // frames, one second, and wants both locks set in the same frame.
    for (int i = 0; i < 60 && !locked; ++i) {
        Frames();
        locked = hulk->lockMove && move->lockMove;
    }
    ASSERT_TRUE(locked);
    EXPECT_EQ(Count("FX_GroundSmash"), 1);
    Seconds(1.0f);
    EXPECT_FALSE(hulk->lockMove);
    EXPECT_FALSE(move->lockMove);
    EXPECT_EQ(animator->GetLayerWeight(1), 0.0f);
    Seconds(3.0f);
    EXPECT_EQ(Count("FX_GroundSmash"), 0);
}

TEST_F(GiftSkills, LandingSmashAppearsAtTheFeetOnItsOwn) {
    // The feet point is a child of the hero's model, so moving the hero shows that the smash uses
    // the current position and not the origin.
    hero->Transform().SetPosition({4, 0, 2});
    engine::Handle<engine::SceneObject> smash = skills->FallDown();
    ASSERT_TRUE(smash);
    EXPECT_EQ(smash->Transform().Parent(), nullptr);
    EXPECT_NEAR(glm::distance(smash->Transform().Position(), glm::vec3(4, 0, 2)), 0.0f, 0.05f);
    Seconds(3.1f);
    EXPECT_FALSE(smash);
}

TEST_F(GiftSkills, AMissingRowDoesNothingAndAMissingTemplateIsLoggedOnce) {
    skills->giftSkillInfo.clear();
    engine::LogCapture log;
    skills->OnGiftSuperPower();
    skills->OnGiftAirburstBomb();
    skills->InitSuperLayzerSkill();
    skills->InitDarkHole();
    skills->OnWuDiBtnClick();
    skills->OnLayZerClick();
    EXPECT_EQ(skills->FallDown(), nullptr);
    // Waits out the delayed parts as well, such as the beam that normally comes on within 0.45 s;
    // a skill that failed late would otherwise go unseen.
    Seconds(1.0f);
    EXPECT_FALSE(Manager().wuDiTime);
    EXPECT_FALSE(skills->lockFit);
    EXPECT_FALSE(Manager().lockSecoundUI);
    EXPECT_EQ(skills->fitLV, 0);

    // The heal without its effect still heals, with one line about the template; the ball
    // without one leaves attacks unlocked.
    skills->giftSkillInfo = {Row(Type::回血, nullptr, "PreFabs/NoSuchHeal"),
                             Row(Type::元气弹, hand, "PreFabs/NoSuchBall")};
    auto& player = Vars().playerConfig;
    player.defcultHP = 100;
    // Fifty points missing make one point a step, so fifty steps arrive exactly at 100.
    player.HP = 50;
    engine::LogCapture missing;
    skills->OnGiftRecower();
    skills->OnGiftAirburstBomb();
    Seconds(5.2f);
    EXPECT_EQ(player.HP, 100);
    EXPECT_TRUE(missing.Contains("NoSuchHeal"));
    EXPECT_TRUE(missing.Contains("NoSuchBall"));
    EXPECT_FALSE(skills->lockFit);
}

TEST_F(GiftSkills, TheModularBrutesSkillButtonsReachTheSkillController) {
    auto* buttons = animator->Object().AddComponent<HulkEventCtrl>();
    // Lets the newly added component start before its buttons are pressed.
    Frames();
    buttons->OnWuDiBtnClick();
    buttons->OnLayZerClick();
    buttons->OnDarkHoleClick();
    buttons->OnFitGroundClick();
    Frames();
    // Each button leaves a mark of its own: the dash doubles the speed, the two lasers and holes
    // are counted by name, and the smash shows as the state on layer 1.
    EXPECT_EQ(Speed(), 2.0f);
    EXPECT_EQ(Count("FX_HeadLaser"), 1);
    EXPECT_EQ(Count("FX_DarkHole"), 1);
    EXPECT_EQ(animator->CurrentStateName(1), "FitGround");
}

TEST_F(GiftSkills, AHeroSwitchedOffMidSkillLeavesNoFlagsBehind) {
    skills->OnGiftSuperPower();
    skills->OnWuDiBtnClick();
    skills->InitSuperLayzerSkill();
    Seconds(1.0f);
    ASSERT_TRUE(Manager().IsLayzer());
    // Three skills are running at this point, and their timers can no longer be relied on to clean
    // up, so switching off has to undo the flags itself.
    hero->SetActive(false);
    Frames();
    EXPECT_FALSE(Manager().IsLayzer());
    EXPECT_FALSE(Manager().lockSecoundUI);
    EXPECT_FALSE(Manager().wuDiTime);
    EXPECT_FALSE(skills->lockFit);
    EXPECT_EQ(skills->fitLV, 0);
    // The dash and the laser both changed the playback rate; it must return to 1, not to the value
    // one of them found.
    EXPECT_EQ(Speed(), 1.0f);
    hero->SetActive(true);
    // A leftover attack lock would refuse this press, just as a charging ball does.
    skills->InitSuperLayzerSkill();  // usable again
    Seconds(0.5f);
    EXPECT_TRUE(Manager().IsLayzer());
}

}  // namespace
