/*
 * Drives the camera behaviours frame by frame in small scenes and compares positions, angles and
 * field of view with worked values. A drag or stick push on the CameraRotate area reaches the
 * follow target, which adds it to rotateX and rotateY, turns the hero in some states and eases the
 * field of view; stepping a frame places the target at the hero. The follow camera and the shake
 * are tried on the main camera by themselves.
 */
#include <gtest/gtest.h>

#include "core/camera/camera_follow.h"
#include "core/camera/camera_rotate.h"
#include "core/camera/camera_shake.h"
#include "core/camera/vistacam_floow_target.h"
#include "heroes/player_move.h"
#include "platform/anim/animator.h"
#include "platform/anim/controller.h"
#include "platform/engine/log.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "tests/core/camera/camera_fixture.h"

namespace cameratest {
namespace {

using BaseMonoManager::CameraSpece::CameraFollow;
using BaseMonoManager::CameraSpece::VistacamFloowTarget;

class FollowTargetTest : public CameraRigTest {
  protected:
    // The values differ so that a test can tell which one was used: disPlayer is the offset from
    // the hero on foot, disIS the one while driving, and slerpRotate the rotation the target has
    // before any drag.
    FollowTargetTest() {
        target_ = world().CreateObject("FollowTarget")->AddComponent<VistacamFloowTarget>();
        target_->disPlayer = {0, 1.5f, 0};
        target_->disIS = {0, 3, 0};
        target_->slerpRotate = {10, 0, 0};
    }
    VistacamFloowTarget& target() { return *target_; }

  private:
    VistacamFloowTarget* target_ = nullptr;
};

// The hero stands at height 0, so the target's 1.5 or 3 is the offset alone. The yaw is 10 units
// at 4.5 degrees each, and as driving is switched on after the drag, the hero takes it up during
// the frame.
TEST_F(FollowTargetTest, StandsAtTheHeroAndWhileDrivingTurnsTheHeroWithIt) {
    hero().Transform().SetPosition({5, 0, 7});
    Frame();
    EXPECT_EQ(target().Transform().Position(), glm::vec3(5, 1.5f, 7));
    EXPECT_NEAR(target().Transform().EulerAngles().x, 10.0f, 1e-3f);  // the base rotation

    target().CameraRotate({10, 0});  // 45 degrees of yaw
    manager().SetIsdrive(true);
    Frame();
    EXPECT_EQ(target().Transform().Position(), glm::vec3(5, 3, 7));
    EXPECT_NEAR(hero().Transform().EulerAngles().y, 45.0f, 1e-3f);
}

TEST_F(FollowTargetTest, TheSuperLaserSlowsTheTurnAndTheHeroFacesTheView) {
    manager().SetIsLayzer(true);
    Frame();
    // With the laser on, a unit is worth 0.5 degrees instead of 4.5: 2 units give 1, and 178 more
    // give 89, making 90. No frame runs before the hero is checked, so CameraRotate itself has to
    // turn it.
    target().CameraRotate({2, 0});
    EXPECT_FLOAT_EQ(target().rotateY, 1.0f);
    target().CameraRotate({178, 0});  // 90 degrees in all
    EXPECT_NEAR(hero().Transform().EulerAngles().y, 90.0f, 0.01f);
    // The target's base pitch of 10 must not reach the hero, who takes the yaw only.
    EXPECT_NEAR(hero().Transform().EulerAngles().x, 0.0f, 0.01f);
}

TEST_F(FollowTargetTest, FieldOfViewFollowsTheLowViewOfAHeroOnTheGround) {
    Frame();
    target().rotateX = -17.0f;
    // A hero without a movement component walks: a tenth of the way towards -18 + 40.
    target().CameraRotate({0, -1});
    EXPECT_FLOAT_EQ(target().rotateX, -18.0f);
    EXPECT_FLOAT_EQ(FieldOfView(), 29.2f);
    // A flying hero: back towards 30.
    hero().AddComponent<PlayerMove>()->isFly = true;
    // A zero drag leaves both angles alone but still eases the view: 29.2 plus a tenth of the 0.8
    // missing to 30 is 29.28.
    target().CameraRotate({0, 0});
    EXPECT_FLOAT_EQ(FieldOfView(), 29.28f);
}

TEST_F(FollowTargetTest, TheDragAreaTurnsTheTargetByTouchAndByTheRightStick) {
    engine::SceneObject* canvas = world().CreateObject("Canvas");
    canvas->AddComponent<engine::ui::RectTransform>();
    canvas->AddComponent<engine::ui::Canvas>();
    engine::SceneObject* area = world().CreateObject("CameraRotateArea");
    area->Transform().SetParent(&canvas->Transform(), false);
    auto* rect = area->AddComponent<engine::ui::RectTransform>();
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    area->AddComponent<engine::ui::Image>();
    area->AddComponent<CameraRotate>()->cameraFollow = &target();
    Frame();

    // Past the drag threshold, then 40 pixels to the right: 4 units of 4.5 degrees.
    Frame({{1, engine::TouchPhase::Began, {600, 300}}});
    Frame({{1, engine::TouchPhase::Moved, {620, 300}}});
    // Read after the first move, so that whatever the threshold swallows stays out of the
    // difference.
    const float afterFirst = target().rotateY;
    Frame({{1, engine::TouchPhase::Moved, {660, 300}}});
    EXPECT_FLOAT_EQ(target().rotateY - afterFirst, 18.0f);
    // A one-pixel jitter is inside the dead zone.
    Frame({{1, engine::TouchPhase::Moved, {661, 301}}});
    EXPECT_FLOAT_EQ(target().rotateY - afterFirst, 18.0f);
    Frame({{1, engine::TouchPhase::Ended, {661, 301}}});

    // The right stick pushed up and right: yaw right, pitch as a drag up.
    target().rotateY = 0;
    target().rotateX = 0;
    input().ControllerAdded(0);
    input().ControllerAxis(0, engine::GamepadAxis::RightX, 1.0f);
    input().ControllerAxis(0, engine::GamepadAxis::RightY, -1.0f);
    Frame();
    // A fully pushed stick gives 40 units a second, so one frame gives 0.667 units, well outside
    // the dead zone of 0.2. Yaw then turns by 3 degrees and pitch by 0.667.
    const float step = 40.0f / 60.0f;
    EXPECT_NEAR(target().rotateY, step * 4.5f, 1e-4f);
    EXPECT_NEAR(target().rotateX, step, 1e-4f);
}

TEST_F(CameraRigTest, FollowCameraCatchesUpFromFarAndSnapsWhenNear) {
    engine::SceneObject* followed = world().CreateObject("Followed");
    auto* follow = camera().AddComponent<CameraFollow>();
    follow->fllowTarget = followed;
    follow->fllowTime = 3;
    follow->distance = 2;
    follow->height = 1.5f;
    // The wanted place is (0, 1.5, -2); start 30 units beyond it along x.
    camera().Transform().SetPosition({30, 1.5f, -2});
    // Switched off and on after the fields and the far position are set, so that enabling happens
    // with the camera 30 units out. EnterShowTime must then hold before a frame has run.
    follow->Object().SetActive(false);
    follow->Object().SetActive(true);
    ASSERT_TRUE(follow->EnterShowTime());
    Frame();
    EXPECT_NEAR(camera().Transform().Position().x, 27.0f, 1e-3f);  // a tenth of the way
    EXPECT_FALSE(follow->EnterShowTime());
    camera().Transform().SetPosition({15, 1.5f, -2});
    // From 15 units away a single frame lands on the wanted place, where a tenth of the way would
    // leave x at 13.5.
    Frame();
    EXPECT_NEAR(glm::distance(camera().Transform().Position(), glm::vec3(0, 1.5f, -2)), 0.0f,
                1e-4f);
}

TEST_F(CameraRigTest, FollowCameraKeepsItsHpBarFacingTheTarget) {
    engine::SceneObject* followed = world().CreateObject("Followed");
    auto* follow = camera().AddComponent<CameraFollow>();
    follow->fllowTarget = followed;
    engine::SceneObject* bar = world().CreateObject("BloodFile");
    bar->Transform().SetParent(&camera().Transform(), false);
    bar->Transform().SetLocalPosition({0, 0.5f, 0});
    Frame();
    EXPECT_NEAR(follow->GetHorizontalAngle(), 0.5f, 1e-4f);
    const glm::vec3 towards = glm::normalize(glm::vec3(0, 1, 0) - bar->Transform().Position());
    // A dot product over 0.999 allows about 2.6 degrees. The bar looks at a point 1 above the
    // followed object, while its scale goes by the distance to the object's origin: 2 units would
    // give -190.
    EXPECT_GT(glm::dot(bar->Transform().Forward(), towards), 0.999f);
    const float d = glm::distance(bar->Transform().Position(), glm::vec3(0));
    EXPECT_NEAR(bar->Transform().LocalScale().z, -95.0f * d, 1e-3f);
}

TEST_F(CameraRigTest, ShakeCameraMessagePlaysTheShakeAndLeavesTheCameraWhereItWas) {
    engine::SetAssetRoot(HEROCITY_ASSET_DIR);
    engine::InstallAnimAssetLoaders();
    auto* shake = camera().AddComponent<CameraShake>();
    engine::LogCapture log;  // from here on: the shake's own content loads cleanly
    engine::SceneObject* rig = world().CreateObject("CameraShakeRig");
    rig->Transform().SetParent(&camera().Transform(), false);
    engine::SceneObject* pose = world().CreateObject("Shake");
    pose->Transform().SetParent(&rig->Transform(), false);
    auto* animator = rig->AddComponent<engine::Animator>();
    animator->SetController(engine::LoadAnimatorController("CameraShake"));
    shake->CamerShakeAnimator = animator;
    shake->shakePose = pose;
    const glm::vec3 rest{1, 2, 3};
    camera().Transform().SetPosition(rest);
    Frames(5);
    EXPECT_EQ(camera().Transform().Position(), rest);

    camera().SendMessage("ShakeCamera");
    float moved = 0;
    for (int i = 0; i < 20; ++i) {
        Frame();
        // Keeps the largest offset of 20 frames, since a shake may be passing near the rest
        // position at the moment of a single sample.
        moved = std::max(moved, glm::distance(camera().Transform().Position(), rest));
    }
    EXPECT_GT(moved, 0.03f);
    Frames(60);
    EXPECT_LT(glm::distance(camera().Transform().Position(), rest), 1e-4f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

}  // namespace
}  // namespace cameratest
