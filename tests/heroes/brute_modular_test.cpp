// The modular brute's fights: HulkEventCtrl on the animated model beside HulkAnimCtrl, and
// the grab sensor HoldGameObject on the hero's "CatchCube", in the brute test scene.
#include "heroes/hulk_event_ctrl.h"

#include <gtest/gtest.h>

#include "core/event_center.h"
#include "heroes/anim_ctrl.h"
#include "heroes/hold_game_object.h"
#include "heroes/player_move_ctrl.h"
#include "tests/heroes/brute_fixture.h"

namespace {

// Puts a brute model with its two controllers under a hero, steps the scene, and checks what
// reaches the animator, the hit probes and the event center. The fixture subscribes the couch log
// before the first frame, so reach changes are recorded from the start. A test then presses
// buttons on the controller and lets the clips play, or sends a clip's event by name and fills the
// sensor's grab slot by hand where a real pick would only get in the way.
struct CouchLog {
    std::vector<bool> calls;
    void OnCouch(bool inReach) { calls.push_back(inReach); }
};

class ModularBrute : public brutetest::BruteScene {
  protected:
    ModularBrute() {
        hero = MakeHeroRoot();
        move = hero->AddComponent<PlayerMoveCtrl>();
        engine::Animator* rig = AnimatedRig("Model", "Hulk");
        rig->Object().Transform().SetParent(&hero->Transform(), false);
        animator = rig;
        rig->Object().AddComponent<HulkAnimCtrl>();
        ctrl = rig->Object().AddComponent<HulkEventCtrl>();
        sensor = MakeCatchCube(*hero);
        EventCenter::AddListener(EventCentType::COUCH, &couch, &CouchLog::OnCouch);
        Frames();
    }

    // Sends the message straight to the model, as an animation event does, so a hit, a pick or a
    // throw can be tested without waiting for its clip.
    void Event(const char* method) { animator->Object().SendMessage(method); }

    engine::SceneObject* hero = nullptr;
    engine::Animator* animator = nullptr;
    HulkEventCtrl* ctrl = nullptr;
    PlayerMoveCtrl* move = nullptr;
    HoldGameObject* sensor = nullptr;
    CouchLog couch;
};

TEST_F(ModularBrute, TheComboResetsOneSecondAfterTheLastPress) {
    ctrl->OnFitClick();
    EXPECT_EQ(animator->GetInteger("FitIndex"), 3);
    EXPECT_EQ(animator->GetInteger("FitType"), 1) << "punching";
    EXPECT_TRUE(ctrl->isNextFit);
    Seconds(0.8f);
    ctrl->OnFitClick();  // within the window: it stays open
    EXPECT_EQ(ctrl->fitIndex, 2);
    // The presses came at 0 and 0.8 s. A window still counted from the first would have closed at
    // 1.0 s, so finding it open at 1.7 s shows that the second press restarted it; at 1.9 s it is
    // 1.1 s past the last press and has closed.
    Seconds(0.9f);
    EXPECT_TRUE(ctrl->isNextFit) << "1.7 s after the first press, 0.9 s after the last";
    Seconds(0.2f);
    EXPECT_FALSE(ctrl->isNextFit);
    EXPECT_EQ(animator->GetInteger("FitIndex"), 0);
    EXPECT_EQ(animator->GetInteger("FitType"), 0);
}

TEST_F(ModularBrute, HoldingReachesFartherForEnemiesAndCars) {
    struct Case {
        const char* what;
        bool holding;
        glm::vec3 enemy, car;
        int enemyHits, carHits;
    };
    // The rows bracket each limit: about 3 for enemies and 4 for cars with empty hands, 6 and 8
    // while holding. Where the enemy is in reach the car stands at 1, nearer than the enemy, and
    // still takes nothing: enemies go first whatever the distance.
    const Case cases[] = {
        {"empty-handed, enemy in reach", false, {0, 0, 2.9f}, {0, 0, 1}, 1, 0},
        {"empty-handed, enemy out of reach: the car", false, {0, 0, 3.1f}, {0, 0, 3.9f}, 0, 1},
        {"empty-handed, both out of reach", false, {0, 0, 3.1f}, {0, 0, 4.1f}, 0, 0},
        {"holding, enemy at 5.9", true, {0, 0, 5.9f}, {0, 0, 1}, 1, 0},
        {"holding, car at 7.9", true, {0, 0, 6.1f}, {0, 0, 7.9f}, 0, 1},
        {"holding, both out of reach", true, {0, 0, 6.1f}, {0, 0, 8.1f}, 0, 0},
    };
    for (const Case& c : cases) {
        engine::SceneObject* held =
            c.holding ? Prop("Held", {0, 5, 0}, ArticlesType::电线杆) : nullptr;
        sensor->HasGrabable = held;
        herotest::HitProbe* enemy = Enemy(c.enemy);
        herotest::HitProbe* car = Car(c.car);
        Event("OnFit");
        EXPECT_EQ(enemy->hits, c.enemyHits) << c.what;
        EXPECT_EQ(car->hits, c.carHits) << c.what;
        if (c.enemyHits) {
            EXPECT_EQ(enemy->damage, ctrl->attackIdamage) << c.what;
        }
        // The registries must be empty before the next row, or a target left from this one could
        // take its hit.
        Clear();
    }
    sensor->HasGrabable = nullptr;
    Event("OnFit");  // empty registries: no hit, nothing breaks
}

TEST_F(ModularBrute, TheSensorOffersAPropThatIsPickedUpAndThrown) {
    engine::SceneObject* barrel = Prop("Barrel", {0, 0, 1.2f}, ArticlesType::坦克炮口);
    brutetest::TearProbe* tank = MountOnTank(*barrel);
    Frames(2);
    ASSERT_EQ(sensor->BeGrabable.Get(), barrel);
    // Exactly one entry after two frames: the offer is announced when it begins, not on each frame
    // in reach.
    EXPECT_EQ(couch.calls, std::vector<bool>{true});

    ctrl->OnCatchBtnClick();
    Seconds(1.2f);
    EXPECT_EQ(ctrl->Held(), barrel) << "the pick clip's event takes it into the hand";
    EXPECT_EQ(ctrl->fitType, HulkEventCtrl::FitType::持有道具);
    EXPECT_EQ(tank->calls, 1) << "the torn-off barrel finishes the tank above its turret";
    EXPECT_FLOAT_EQ(animator->GetFloat("IdleType"), 1.0f) << "holding stance";
    ctrl->OnFitClick();
    EXPECT_EQ(animator->GetInteger("FitType"), 2) << "attacks with the object";
    Seconds(1.2f);  // the swing plays out
    EXPECT_EQ(ctrl->Held(), barrel);

    // The object is destroyed before the test ends; the handle then reads as false, where the raw
    // pointer would dangle.
    engine::Handle<engine::SceneObject> thrown = barrel;
    ctrl->OnThrowBtnClick();
    Seconds(0.8f);
    EXPECT_EQ(ctrl->Held(), nullptr);
    EXPECT_EQ(ctrl->fitType, HulkEventCtrl::FitType::出拳);
    ASSERT_TRUE(thrown);
    EXPECT_GT(barrel->Transform().Position().z, 3.0f) << "it flies ahead";
    Seconds(1.5f);
    EXPECT_FALSE(thrown) << "gone 1.2 s after it settled";
}

TEST_F(ModularBrute, AHeldObjectSlowsTheWalk) {
    for (bool holding : {false, true}) {
        // The empty-handed round runs first on the same hero, so the second one also shows the
        // value changing once the slot is filled.
        sensor->HasGrabable = holding ? Prop("Held", {0, 5, 0}, ArticlesType::电线杆) : nullptr;
        for (int i = 0; i < 5; ++i) {
            move->OnJoystickMove({0, 1});
            Frames();
        }
        EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), holding ? 2.0f : 1.0f) << holding;
    }
}

TEST_F(ModularBrute, APickWithNothingInReachAndAThrowWithEmptyHandsDoNothing) {
    Event("OnPick");
    EXPECT_EQ(ctrl->Held(), nullptr);
    EXPECT_EQ(ctrl->fitType, HulkEventCtrl::FitType::持有道具) << "the style changes all the same";
    Event("Throw");
    EXPECT_EQ(ctrl->fitType, HulkEventCtrl::FitType::出拳);
    EXPECT_TRUE(couch.calls.empty());
}

}  // namespace
