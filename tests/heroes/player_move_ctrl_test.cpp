// The modular hero on foot in a small scene: a ground slab, a hero with a capsule controller,
// a body and the brute's animator, driven by joystick reports (or the input's axes).
#include "heroes/player_move_ctrl.h"
#include "heroes/player_event.h"
#include "heroes/player_move.h"

#include <gtest/gtest.h>

#include "app/frame_driver.h"
#include "core/game_manager.h"
#include "heroes/anim_ctrl.h"
#include "heroes/player_skill_ctrl_base.h"
#include "platform/input/input.hpp"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/register_physics_components.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/components/camera.h"
#include "platform/ui/joystick.h"
#include "platform/ui/rect_transform.h"
#include "tests/heroes/hero_fixture.h"

namespace {

using BaseMonoManager::GameManager;

// Sets up a ground slab and a manager, while each test calls MakeHero itself, so that it can first
// add an input service or a joystick for the hero to find. Push then feeds one stick report before
// each frame, PlayerMoveCtrl turns it into movement and animator values, and the tests read
// position, body and animator.
class HeroOnFoot : public herotest::HeroTest {
  protected:
    HeroOnFoot() {
        engine::RegisterPhysicsComponents(engine::Registry::Global());
        manager = world().CreateObject("GameManager")->AddComponent<GameManager>();
        engine::SceneObject* ground = world().CreateObject("Ground");
        // Half a unit down with a height of 1 puts the slab's top at y = 0, so the hero's y is
        // also its height above the ground.
        ground->Transform().SetPosition({0, -0.5f, 0});
        auto* box = ground->AddComponent<engine::BoxCollider>();
        box->size = {400, 1, 400};
        engine::PhysicsWorld::Of(world()).Add(*box);
    }

    // The hero at a position; `withCamera` adds a main camera behind it looking along +z.
    void MakeHero(glm::vec3 position, bool withCamera = true) {
        if (withCamera) {
            camera = world().CreateObject("Main Camera");
            camera->SetTag("MainCamera");
            camera->Transform().SetPosition({0, 3, -6});
            camera->AddComponent<engine::Camera>();
        }
        hero = world().CreateObject("Hero");
        hero->SetTag("Player");
        hero->Transform().SetPosition(position);
        auto* capsule = hero->AddComponent<engine::CharacterController>();
        // The capsule's centre is raised by 1 so that the hero's origin lies at its feet, which
        // the checks for y = 0 on the ground depend on.
        capsule->center = {0, 1, 0};
        body = hero->AddComponent<engine::Rigidbody>();
        engine::Animator* rig = AnimatedRig("Model", "Hulk");
        rig->Object().Transform().SetParent(&hero->Transform(), false);
        animator = rig;
        rig->Object().AddComponent<HulkAnimCtrl>();
        // The mover is added after the controller, body and animated model, so they exist when it
        // starts. The frame that follows lets it start, and tests can then rely on the manager
        // knowing the hero.
        move = hero->AddComponent<PlayerMoveCtrl>();
        Frames();
    }

    // Frames with one joystick report each.
    void Push(glm::vec2 stick, int frames) {
        // The report has to come before its frame. One report drives one step, so at 60 frames a
        // second the distance is speed x frames / 60.
        for (int i = 0; i < frames; ++i) {
            move->OnJoystickMove(stick);
            Frames();
        }
    }
    glm::vec3 At() const { return hero->Transform().Position(); }

    GameManager* manager = nullptr;
    engine::SceneObject* camera = nullptr;
    engine::SceneObject* hero = nullptr;
    engine::Rigidbody* body = nullptr;
    engine::Animator* animator = nullptr;
    PlayerMoveCtrl* move = nullptr;
};

TEST_F(HeroOnFoot, AStickStraightForwardWalksAlongTheCameraAndTurns) {
    MakeHero({0, 0, 0});
    EXPECT_EQ(manager->Player(), hero) << "registered when it starts";
    EXPECT_FALSE(body->useGravity);
    EXPECT_EQ(body->constraints, 122);
    Push({0, 1}, 60);
    EXPECT_NEAR(At().z, 25.0f, 1.0f) << "1 s at speed x speedUp = 25";
    EXPECT_NEAR(At().x, 0.0f, 0.01f);
    EXPECT_NEAR(At().y, 0.0f, 0.05f) << "kept on the ground";
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 1.0f) << "the brute's large input, empty-handed";

    // The yaw of 90 turns the view from +z to +x. The 30 frames after it are half a second, so 25
    // units a second gives 12.5.
    camera->Transform().SetEulerAngles({20, 90, 0});  // now looking along +x, tilted down
    Push({0, 1}, 30);
    EXPECT_NEAR(At().x, 12.5f, 1.0f) << "the camera's forward, flattened";
    EXPECT_NEAR(hero->Transform().Forward().x, 1.0f, 1e-3f) << "faces where it goes";

    Push({0, 0}, 2);
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 0.0f) << "released: idle";
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(2), 1.0f);
}

TEST_F(HeroOnFoot, APausedGameIdlesAndNoCameraMeansWorldAxesWithoutTurning) {
    MakeHero({0, 0, 0}, false);
    // Reports keep arriving while paused; they must neither move the hero nor leave the walking
    // animation on.
    manager->SetGamePause(true);
    Push({0, 1}, 30);
    EXPECT_NEAR(glm::length(At()), 0.0f, 0.01f) << "paused: no move";
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 0.0f);
    manager->SetGamePause(false);
    // 0.4 x 25 gives 10 units in the second.
    Push({0, 1}, 60);
    EXPECT_NEAR(At().z, 10.0f, 0.5f) << "no camera: forward at 0.4";
    EXPECT_NEAR(hero->Transform().Forward().z, 1.0f, 1e-4f) << "and no turn";
    // The 0.4 applies to forward only: sideways still covers the full 25. The hero keeps facing +z
    // although it moves along +x.
    Push({1, 0}, 60);
    EXPECT_NEAR(At().x, 25.0f, 1.0f);
    EXPECT_NEAR(hero->Transform().Forward().z, 1.0f, 1e-4f);
}

TEST_F(HeroOnFoot, WithinThreeUnitsTheGroundSnapsAboveItTheHeroFalls) {
    // 2.9 is just inside the snapping distance of 3, so the hero is put on the ground directly and
    // never enters a fall.
    MakeHero({0, 2.9f, 0});
    Frames(3);
    EXPECT_NEAR(At().y, 0.0f, 1e-4f) << "snapped onto the ground";
    EXPECT_FALSE(move->fallDown);

    // Far beyond 3 units the hero has to fall. The centred stick matters, since the controller is
    // switched off only when there is no input.
    hero->Transform().SetPosition({0, 20, 0});
    Push({0, 0}, 10);
    EXPECT_TRUE(move->fallDown);
    EXPECT_LT(At().y, 20.0f) << "pulled down";
    EXPECT_FALSE(move->controller->Enabled()) << "no input while falling: the controller rests";
    // Ten seconds is ample for a drop from 20 units; touching down must also clear the falling
    // state.
    Push({0, 0}, 600);
    EXPECT_NEAR(At().y, 0.0f, 1e-4f) << "landed";
    EXPECT_FALSE(move->fallDown);
}

TEST_F(HeroOnFoot, AFallIsClampedBelowMinus135) {
    // The great height keeps the ground out of reach, so only the speed limit acts on the body.
    MakeHero({0, 5000, 0});
    body->SetVelocity({0, -200, 0});
    Frames(2);
    EXPECT_TRUE(move->fallDown);
    // -200 is past the limit of -135 and is reset to -130; the tolerance of 0.5 leaves room for
    // downward pull within the frames.
    EXPECT_NEAR(body->Velocity().y, -130.0f, 0.5f);
    EXPECT_NEAR(body->Velocity().x, 0.0f, 1e-4f);
}

TEST_F(HeroOnFoot, TheMovementJoystickDrivesTheHeroOncePerFrame) {
    // The input service and the joystick come before MakeHero, because the hero looks up its
    // joystick when it starts; nothing here assigns it.
    engine::Input& input = app::AddInputService(world());
    engine::SceneObject* stick = world().CreateObject("JoystickMove");
    stick->AddComponent<engine::ui::RectTransform>();
    auto* joystick = stick->AddComponent<engine::ui::Joystick>();
    MakeHero({0, 0, 0});
    ASSERT_EQ(move->joystick.Get(), joystick);
    input.InjectAxis(engine::InputAxis::Vertical, 1.0f);  // the untouched stick follows the axes
    Frames(60);
    // Reading the axes in addition to the joystick's report would move the hero twice a frame and
    // end near 50.
    EXPECT_NEAR(At().z, 25.0f, 1.0f) << "one move step a frame, from the joystick's report";
}

TEST_F(HeroOnFoot, WithoutAJoystickTheInputAxesDriveTheHero) {
    engine::Input& input = app::AddInputService(world());
    MakeHero({0, 0, 0});
    // Nothing calls OnJoystickMove here and no joystick exists, so the hero has to read the axes
    // on its own.
    input.InjectAxis(engine::InputAxis::Vertical, 1.0f);
    Frames(60);
    EXPECT_NEAR(At().z, 25.0f, 1.0f);
    // The injected axis holds its value until changed, so it is set back to 0 to stand for letting
    // go.
    input.InjectAxis(engine::InputAxis::Vertical, 0.0f);
    Frames(2);
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 0.0f);
}

}  // namespace

namespace {

// The HUD-driven hero: PlayerMove on the same kind of hero.
class HudHeroOnFoot : public HeroOnFoot {
  protected:
    // Always adds a camera and attaches PlayerMove in place of PlayerMoveCtrl. The inherited move
    // pointer stays null, so these tests must not call anything that goes through it.
    void MakeHudHero(glm::vec3 position) {
        camera = world().CreateObject("Main Camera");
        camera->SetTag("MainCamera");
        camera->Transform().SetPosition({0, 3, -6});
        camera->AddComponent<engine::Camera>();
        hero = world().CreateObject("Hero");
        hero->Transform().SetPosition(position);
        hero->AddComponent<engine::CharacterController>()->center = {0, 1, 0};
        body = hero->AddComponent<engine::Rigidbody>();
        engine::Animator* rig = AnimatedRig("Model", "Hulk");
        rig->Object().Transform().SetParent(&hero->Transform(), false);
        animator = rig;
        hud = hero->AddComponent<PlayerMove>();
        Frames();
    }
    // Hides the inherited Push, which would go through the null move pointer; reports go to the
    // HUD-driven hero here.
    void Push(glm::vec2 stick, int frames) {
        for (int i = 0; i < frames; ++i) {
            hud->OnJoystickMove(stick);
            Frames();
        }
    }
    PlayerMove* hud = nullptr;
};

TEST_F(HudHeroOnFoot, StartsTheGameAndWalksOnAStickHeldOnOneAxis) {
    // Lowered first so that the reset is visible: creating the hero must bring the health back to
    // its default.
    Vars().playerConfig.HP = 1;
    MakeHudHero({0, 0, 0});
    EXPECT_EQ(Vars().playerConfig.HP, Vars().playerConfig.defcultHP) << "InitGame when created";
    EXPECT_EQ(manager->Player(), hero);
    EXPECT_EQ(hud->playerAnim.Get(), animator);
    Push({0, 1}, 60);
    EXPECT_NEAR(At().z, 25.0f, 1.0f) << "(0, 1) from the keys walks straight ahead";
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 1.0f);
    // Ten free frames would add about 4.2 units, well outside the tolerance of 1, so a lock that
    // failed would show.
    hud->lockMove = true;
    Push({0, 1}, 10);
    EXPECT_NEAR(At().z, 25.0f, 1.0f) << "locked: no move";
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), -2.0f);
}

TEST_F(HudHeroOnFoot, FlightClimbsAtOneRateAndStopsSinkingNearItsFloor) {
    // This slab lies exactly where the ground does and differs by its layer, 7, which makes it the
    // floor for flight. Its top is at 0, so a hero at y = 1 is one unit above it.
    engine::SceneObject* floor = world().CreateObject("Floor");
    floor->SetLayer(7);
    floor->Transform().SetPosition({0, -0.5f, 0});
    auto* box = floor->AddComponent<engine::BoxCollider>();
    box->size = {400, 1, 400};
    engine::PhysicsWorld::Of(world()).Add(*box);
    MakeHudHero({0, 1, 0});
    // Sinking is refused this close to the floor and flayY stays 0, while the climb below is
    // accepted at the same height.
    hud->MoveFly(-1);
    EXPECT_EQ(hud->flayY, 0.0f) << "1 unit over the flight floor: no sinking";
    hud->MoveFly(1);
    EXPECT_EQ(hud->flayY, 1.0f);
    // flayY keeps the 1 set above, so the hero goes on climbing through 60 frames of a centred
    // stick without further MoveFly calls.
    hud->isFly = true;
    const float start = At().y;
    Push({0, 0}, 60);
    // 5 x speed x speed x speedDefcult per 60 frames' tuning: 10.4 units in a second.
    EXPECT_NEAR(At().y - start, 5.0f * 5 * 5 * 5 / 60.0f, 0.5f);
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 2.0f);

    // The same click switches flight on and off. Taking off lifts the hero by one unit over the 20
    // frames.
    hud->OnFitFlyClick();
    EXPECT_TRUE(manager->IsFly());
    const float before = hero->Transform().LocalPosition().y;
    Frames(20);
    EXPECT_NEAR(hero->Transform().LocalPosition().y - before, 1.0f, 0.05f) << "taking off";
    hud->OnFitFlyClick();
    EXPECT_FALSE(manager->IsFly());
}

}  // namespace

namespace {

// Records the "TriggerEnter" messages that reach the hero's parent.
class TriggerProbe : public engine::Component {
  public:
    // Names are kept in order of arrival with repeats, so comparing the whole list also catches a
    // message sent twice.
    std::vector<std::string> entered;
    void TriggerEnter(engine::SceneObject* other) { entered.push_back(other->Name()); }
    static void Describe(engine::TypeBuilder<TriggerProbe>& t) {
        t.Name("HeroTest.TriggerProbe").Method("TriggerEnter", &TriggerProbe::TriggerEnter);
    }
};

TEST_F(HeroOnFoot, ACollapsibleBuildingInTheHerosTriggerIsPassedToItsParent) {
    // The probe's type must be registered before it is added to the root. This test builds its own
    // small hero, since it needs a parent above it and a trigger on it.
    engine::Registry::Global().Register<TriggerProbe>();
    engine::SceneObject* root = world().CreateObject("HeroRoot");
    auto* probe = root->AddComponent<TriggerProbe>();
    engine::SceneObject* self = world().CreateObject("Hero");
    self->Transform().SetParent(&root->Transform());
    self->Transform().SetPosition({0, 1, 0});
    self->AddComponent<PlayerEvent>();
    self->AddComponent<engine::SphereCollider>()->isTrigger = true;
    self->AddComponent<engine::Rigidbody>()->isKinematic = true;
    // Both buildings overlap the hero at the same spot and have the same collider, so the tag
    // alone decides which one is passed up.
    for (const char* tag : {"BuildingCanDestory", "Building"}) {
        engine::SceneObject* building = world().CreateObject(std::string(tag) + "Block");
        building->SetTag(tag);
        building->Transform().SetPosition({0, 1, 0});
        building->AddComponent<engine::BoxCollider>();
    }
    Frames(3);
    EXPECT_EQ(probe->entered, std::vector<std::string>{"BuildingCanDestoryBlock"});
}

}  // namespace

namespace {

// The hero with its skill controller, whose ground-smash row makes the landing smash.
class LandingHero : private herotest::GameTypesFirst, public HeroOnFoot {
  protected:
    LandingHero() {
        MakeHero({0, 2, 0});
        skills = animator->Object().AddComponent<PlayerSkillCtrlBase>();
        PlayerSkillCtrlBase::GiftSkillInfo smash;
        smash.skillType = GiftSkillType::捶地板;
        smash.skillTemplate = engine::TemplateRef("PreFabs/FX_GroundSmash");
        skills->giftSkillInfo = {smash};
        Frames();
    }
    PlayerSkillCtrlBase* skills = nullptr;
};

TEST_F(LandingHero, ComingDownFromFlightSmashesTheGroundAndLocksAttacksTwoSeconds) {
    // The smash comes from the change from flying to standing, so the flag is held for two frames
    // before it is cleared.
    move->isFly = true;
    Frames(2);
    move->isFly = false;
    Frames(3);
    EXPECT_TRUE(skills->lockFit);
    ASSERT_TRUE(move->hitGo);
    EXPECT_EQ(move->hitGo->Name(), "FX_GroundSmash");
    // Without a parent, the effect stays where the hero landed and does not follow it.
    EXPECT_EQ(move->hitGo->Transform().Parent(), nullptr);
    // Two seconds are 120 frames: 3 + 110 = 113 is still inside the lock, and the 15 below bring
    // it to 128, past its end.
    Frames(110);
    EXPECT_TRUE(skills->lockFit);
    Frames(15);
    EXPECT_FALSE(skills->lockFit) << "standing again: attacks unlock";
}

TEST_F(LandingHero, MovingEndsTheSuperLaser) {
    // Any value above 0 would do; one frame of stick input has to bring it straight to 0 and not
    // merely count it down.
    skills->layzerTime = 7;
    Push({0, 1}, 1);
    EXPECT_EQ(skills->layzerTime, 0.0f);
    EXPECT_FALSE(manager->IsLayzer());
}

}  // namespace
