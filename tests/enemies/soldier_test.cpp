/*
 * Puts single soldiers at exact distances from the hero and checks when they shoot, how they take
 * damage and die, how the HP bar behaves, and how patrollers turn into chasers. The helper builds
 * a soldier inactive, fills in its fields and enables it last, leaving the latest one's components
 * in the fixture for the test to adjust. Tests then run the clock past Init and the first tick,
 * about 0.75 s, before they expect any behaviour. Hits arrive as messages, and the effects are
 * read from the hero's HP, the player's totals, the spawner's list and the game's enemy registry.
 */
#include "enemies/sliode_enemy_ctrl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/game_manager.h"
#include "enemies/artical_tag.h"
#include "enemies/born_enemy_group.h"
#include "enemies/born_enemy_system.h"
#include "enemies/enemies_components.h"
#include "enemies/ground_pos_move.h"
#include "enemies/soldier_enemy_anim_ctrl.h"
#include "modes/modes_components.h"
#include "platform/anim/animator.h"
#include "platform/anim/controller.h"
#include "platform/engine/paths.h"
#include "platform/engine/registry.h"
#include "tests/enemies/enemy_fixture.h"

namespace soldiertest {
namespace {

using BaseMonoManager::GameManager;

// One soldier at a chosen distance from the hero, built in code without a navigation agent
// (it stands where it is put), with an HP bar whose first child is the fill.
class SoldierTest : public enemytest::EnemyTest {
  protected:
    // A chaser (as the crime-level spawner makes them) or a patroller round four waypoints,
    // `distance` ahead of the hero along +x. Enabled at the end, as a spawn is.
    engine::SceneObject* Soldier(float distance, bool chaser) {
        engine::SceneObject* o = world().CreateObject("Soldier");
        // Kept inactive while it is put together, so that its components are not enabled before
        // their fields are set.
        o->SetActive(false);
        o->SetTag("Enemy");
        o->Transform().SetPosition({distance, 0, 0});
        engine::SceneObject* bar = world().CreateObject("HpCube");
        bar->Transform().SetParent(&o->Transform(), false);
        bar->Transform().SetLocalScale({1, 1, 1});
        engine::SceneObject* fill = world().CreateObject("Fill");
        fill->Transform().SetParent(&bar->Transform(), false);
        mover = o->AddComponent<GroundPosMove>();
        soldier = o->AddComponent<SliodeEnemyCtrl>();
        o->AddComponent<SoldierEnemyAnimCtrl>();
        tag = o->AddComponent<ArticalTag>();
        soldier->HP = 30;
        soldier->hpCube = bar;
        // Equal ends fix the damage of a shot at 5.5, which takes 6 HP after rounding.
        soldier->fitDamageArea = {5.5f, 5.5f};
        soldier->expValue = 7;
        soldier->cirValue = 3;
        // The second value is the stop distance; 100 exceeds the distances used in these tests,
        // the farthest being 50.1.
        mover->trackingDis = {0.0f, 100.0f};  // a chaser stops where it is
        mover->recoverSpeedTime = 3.0f;
        if (chaser) {
            mover->isMovePlayer = true;
        } else {
            waypoints = world().CreateObject("IsBorn");
            // Four corners of a 10 by 10 square. The first is the soldier's own position, so the
            // first waypoint to walk to is number 1.
            for (glm::vec3 p : {glm::vec3(distance, 0, 0), glm::vec3(distance, 0, 10),
                                glm::vec3(distance + 10, 0, 10), glm::vec3(distance + 10, 0, 0)}) {
                engine::SceneObject* point = world().CreateObject("Point");
                point->Transform().SetParent(&waypoints->Transform(), false);
                point->Transform().SetPosition(p);
            }
            mover->moveDirGroup = waypoints;
            mover->isMoveOrder = true;
            mover->activeTrackingStartDis = 20.0f;
            mover->activeTrackingDis = 25.0f;
            mover->activeTrackingDur = 2.0f;
        }
        o->SetActive(true);
        return o;
    }

    // Compares addresses and never reads through `o`, so it can also be asked about a soldier that
    // has already been destroyed.
    bool Registered(engine::SceneObject* o) {
        const auto& list = game().enemyList;
        return std::any_of(list.begin(), list.end(), [o](const auto& h) { return h.Get() == o; });
    }

    // These point at the soldier built last. A test that makes two has to set the first one's
    // fields before building the second.
    GroundPosMove* mover = nullptr;
    SliodeEnemyCtrl* soldier = nullptr;
    ArticalTag* tag = nullptr;
    engine::SceneObject* waypoints = nullptr;
};

TEST_F(SoldierTest, AChaserShootsOnlyWithinItsBand) {
    struct Case {
        float distance;
        bool shoots;
    };
    // Both ends of the band belong to it: 3.0 and 5.0 shoot, while 2.99 and 5.01 do not.
    for (const Case c :
         {Case{2.99f, false}, Case{3.0f, true}, Case{5.0f, true}, Case{5.01f, false}}) {
        SCOPED_TRACE(c.distance);
        // Refilled for each case, as the shots of an earlier one would otherwise count as hits in
        // a case that expects none.
        Vars().playerConfig.HP = 1000;
        engine::SceneObject* o = Soldier(c.distance, true);
        Seconds(3.0f);
        EXPECT_EQ(HeroHP() < 1000, c.shoots);
        EXPECT_TRUE(Registered(o));
        world().Destroy(o);
        Frames(1);
        EXPECT_FALSE(Registered(o)) << "a destroyed soldier leaves the game state's registry";
    }
}

TEST_F(SoldierTest, AChaserThatReachesItsStopDistanceShootsStanding) {
    engine::SetAssetRoot(HEROCITY_ASSET_DIR);
    engine::InstallAnimAssetLoaders();
    engine::SceneObject* o = Soldier(4.0f, true);
    auto* anim = o->AddComponent<engine::Animator>();
    anim->SetController(engine::LoadAnimatorController("Soldier"));
    // The hero is 4 away and the stop distance 4.5, so this soldier is already close enough to
    // halt on its first tick.
    mover->trackingDis = {0.0f, 4.5f};
    soldier->fitType = 2;
    Seconds(0.75f);  // Init and the first tick: in the band while walking up
    EXPECT_EQ(anim->GetInteger("AttackType"), 3) << "the moving attack";
    EXPECT_FLOAT_EQ(mover->moveSpeedTurns, 0.0f) << "within trackingDis.y it stops";
    EXPECT_FLOAT_EQ(anim->GetFloat("MoveSpeed"), 0.0f);
    // The attack chosen on the first tick is still the moving one although the speed has dropped
    // to 0; the standing attack shows only after this further wait.
    Seconds(0.2f);
    EXPECT_EQ(anim->GetInteger("AttackType"), 2) << "the standing attack (fitType)";
}

TEST_F(SoldierTest, AShotLandsAfterItsDelayWithItsDamageRounded) {
    struct Case {
        float damage;
        int taken;
    };
    // A half rounds up: 5.5 takes 6 HP, while 5.49 takes 5.
    for (const Case c : {Case{5.5f, 6}, Case{5.49f, 5}}) {
        SCOPED_TRACE(c.damage);
        Vars().playerConfig.HP = 1000;
        engine::SceneObject* o = Soldier(4.0f, true);
        soldier->fitDamageArea = {c.damage, c.damage};
        soldier->fitFrequency = 1.0f;
        // Waits for the shot itself rather than for a fixed time, because the delay of 1 s is
        // measured from its start. The limit of 120 frames keeps a soldier that never shoots from
        // hanging the test.
        int frames = 0;
        while (!soldier->isFitPlayer && frames++ < 120) Frames(1);
        ASSERT_TRUE(soldier->isFitPlayer) << "the first tick after Init starts a shot";
        // 57 frames after the start the shot is still on its way; the six added below bring it to
        // 63, just past the 60 that make up the delay.
        Seconds(0.95f);
        EXPECT_EQ(HeroHP(), 1000) << "the shot has not landed yet";
        Seconds(0.1f);
        EXPECT_EQ(HeroHP(), 1000 - c.taken);
        world().Destroy(o);
        Frames(1);
    }
}

TEST_F(SoldierTest, DeathPaysOnceLeavesTheListsAndGoesASecondLater) {
    engine::SceneObject* holder = world().CreateObject("BornEnemySystem");
    holder->SetActive(false);
    auto* spawner = holder->AddComponent<BornEnemySystem>();
    // The entries are in place before the spawner is enabled, which is why its holder starts out
    // inactive.
    spawner->enemysInfo.bornEnemyInfo.resize(5);
    holder->SetActive(true);
    engine::SceneObject* o = Soldier(4.0f, true);
    soldier->bornEnemySystem = spawner;
    // The test enters the soldier in the list itself, as no spawn took place; its removal at death
    // can then be checked.
    spawner->enemysInfo.normalEnemyList.emplace_back(o);
    Seconds(0.6f);
    ASSERT_TRUE(Registered(o));

    o->SendMessage("BeAttack", 10);
    EXPECT_EQ(soldier->HP, 20);
    EXPECT_EQ(tag->helth, 20);
    EXPECT_EQ(Vars().playerConfig.playerExp, 0);
    // From 20 HP this hit would leave -5, and both HP and the tag stop at 0. The second hit and
    // the car arrive at a dead soldier and must not pay again.
    o->SendMessage("BeAttack", 25);
    o->SendMessage("BeAttack", 25);
    o->SendMessage("BeAttackCar");
    EXPECT_EQ(soldier->HP, 0);
    EXPECT_EQ(tag->helth, 0);
    EXPECT_EQ(Vars().playerConfig.playerExp, 7) << "paid once";
    EXPECT_EQ(Vars().playerConfig.playerCirValue, 3);
    EXPECT_EQ(game().Kills(), 1);
    EXPECT_TRUE(spawner->enemysInfo.normalEnemyList.empty());

    // Read after the death, so a shot already under way at that moment would show as a loss during
    // the wait.
    const int hp = HeroHP();
    engine::Handle<engine::SceneObject> handle(o);
    Seconds(0.9f);
    EXPECT_TRUE(handle) << "the body stays for a second";
    EXPECT_EQ(HeroHP(), hp) << "a dead soldier's shot does not land";
    Seconds(0.2f);
    EXPECT_FALSE(handle);
    EXPECT_FALSE(Registered(o));
}

TEST_F(SoldierTest, RunOverByACarDiesAtOnceWithTheBarGone) {
    engine::SceneObject* o = Soldier(4.0f, true);
    Seconds(0.6f);
    // A single message kills from the full 30 HP and pays the same 7 experience as a death by
    // shots.
    o->SendMessage("BeAttackCar");
    EXPECT_LT(tag->helth, 0) << "the car's damage is not clamped on the tag";
    EXPECT_FALSE(soldier->hpCube->ActiveSelf());
    EXPECT_EQ(Vars().playerConfig.playerExp, 7);
}

TEST_F(SoldierTest, TheHpBarStaysUpTenSecondsAfterTheLastHit) {
    engine::SceneObject* o = Soldier(4.0f, true);
    engine::SceneObject* bar = soldier->hpCube.Get();
    EXPECT_EQ(bar->Transform().LocalScale(), glm::vec3(0.0f)) << "hidden until hit";
    Seconds(0.6f);
    o->SendMessage("BeAttack", 6);
    // The fill's x scale is a percentage: 24 of 30 HP left gives 80.
    EXPECT_FLOAT_EQ(bar->Transform().Children().front()->LocalScale().x, 80.0f);
    Seconds(0.3f);
    EXPECT_EQ(bar->Transform().LocalScale(), glm::vec3(1.0f)) << "grown in";
    Seconds(5.0f);
    o->SendMessage("BeAttack", 6);
    // This is 15.1 s after the first hit but only 9.8 s after the second, so the bar is still up
    // only if the second hit restarted the ten seconds.
    Seconds(9.8f);
    EXPECT_EQ(bar->Transform().LocalScale(), glm::vec3(1.0f)) << "10 s after the second hit";
    Seconds(0.5f);
    EXPECT_EQ(bar->Transform().LocalScale(), glm::vec3(0.0f));
    EXPECT_FALSE(soldier->_bloodDoMoving);
}

TEST_F(SoldierTest, BeyondTheDespawnDistanceItGoesAndFreesItsSpawnerSlot) {
    engine::SceneObject* holder = world().CreateObject("BornEnemySystem");
    holder->SetActive(false);
    auto* spawner = holder->AddComponent<BornEnemySystem>();
    spawner->enemysInfo.bornEnemyInfo.resize(5);
    holder->SetActive(true);
    // The pair stands 0.1 on either side of the despawn distance of 50, so one tick must remove
    // the far one and keep the near one.
    engine::SceneObject* near = Soldier(49.9f, true);
    soldier->bornEnemySystem = spawner;
    engine::SceneObject* far = Soldier(50.1f, true);
    soldier->bornEnemySystem = spawner;
    // Both are listed, so the check at the end shows that the far soldier took out its own entry
    // and not its neighbour's.
    spawner->enemysInfo.normalEnemyList = {near, far};
    engine::Handle<engine::SceneObject> nearHandle(near), farHandle(far);
    Seconds(0.75f);  // Init and the first tick
    EXPECT_FALSE(farHandle) << "deactivated on the tick and destroyed at the frame's end";
    EXPECT_FALSE(Registered(far));
    ASSERT_TRUE(nearHandle);
    EXPECT_TRUE(near->ActiveSelf());
    ASSERT_EQ(spawner->enemysInfo.normalEnemyList.size(), 1u);
    EXPECT_EQ(spawner->enemysInfo.normalEnemyList.front().Get(), near);
}

TEST_F(SoldierTest, APatrollerNeverShootsAndWalksItsWaypointsInOrder) {
    // At 4 units the hero is inside the band where a chaser would shoot, so holding fire comes
    // from being a patroller and not from the distance.
    Soldier(4.0f, false);
    Seconds(0.75f);
    EXPECT_EQ(mover->_intNextMoveIndex, 1) << "Init moves on to the next waypoint";
    Seconds(5.0f);
    EXPECT_EQ(HeroHP(), 1000);
    EXPECT_FALSE(soldier->isFitPlayer);
}

TEST_F(SoldierTest, AHitPatrollerChasesOnlyWithBeattackTracking) {
    for (const bool tracking : {true, false}) {
        SCOPED_TRACE(tracking);
        engine::SceneObject* o = Soldier(4.0f, false);
        mover->isBeattackTracking = tracking;
        mover->trackingDis = {0.0f, 1.0f};  // the hero 4 away is out of reach: it keeps running
        Seconds(0.75f);
        o->SendMessage("BeAttack", 1);
        // The flag is set within the message itself; the change of speed is only expected after
        // the next wait.
        EXPECT_TRUE(mover->_isBeAttack);
        Seconds(0.2f);
        EXPECT_FLOAT_EQ(mover->moveSpeedTurns, 2.0f) << "a hit runs";
        EXPECT_EQ(mover->_isStartTracking, tracking);
        Seconds(0.8f);
        EXPECT_EQ(mover->TrackTime() > 0.0f, tracking);
        // The chase clock runs twice per tick past its 2 s limit; a plain run lasts 3 s.
        Seconds(2.4f);
        EXPECT_FLOAT_EQ(mover->moveSpeedTurns, 1.0f) << "back to walking its waypoints";
        EXPECT_FALSE(mover->_isStartTracking);
        EXPECT_EQ(mover->_isBeAttack, !tracking) << "only a chase's end calms it down";
        EXPECT_EQ(HeroHP(), 1000) << "a patroller never shoots";
        world().Destroy(o);
        // The waypoints are a separate root object and do not go with the soldier, so they are
        // removed as well before the second case.
        world().Destroy(waypoints);
        Frames(1);
    }
}

}  // namespace
}  // namespace soldiertest
