/*
 * Steps a world frame by frame and checks which virtual camera the brain makes live and what the
 * real camera then shows. The brain chooses among enabled cameras by priority and blends position
 * and field of view when the choice changes. A state-driven group stands before the brain as one
 * camera, while inside it picks and blends its own children by animator state. The fixture
 * supplies the brain with a one-second linear blend, so a weight can be worked out from the frame
 * count at 60 frames a second.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/engine.h"
#include "platform/render/components/camera.h"
#include "platform/render/register_render_components.h"
#include "platform/vcam/camera_brain.h"
#include "platform/vcam/register_vcam_components.h"
#include "platform/vcam/state_driven_camera.h"
#include "tests/engine/engine_fixture.h"

namespace vcamtest {
namespace {

using engine::CameraBrain;
using engine::StateDrivenCamera;
using engine::VirtualCamera;

// An animator as far as the group cares: the state it is in.
class FakeAnimator : public engine::Component, public engine::AnimatorStateSource {
  public:
    std::string state = "Idle";
    // The view points into the state member, so it holds good until the test assigns a new state.
    // Layers other than 0 report an empty name.
    std::string_view CurrentStateName(int layer) const override {
        return layer == 0 ? std::string_view(state) : std::string_view();
    }
    static void Describe(engine::TypeBuilder<FakeAnimator>& t) { t.Name("VcamTest.FakeAnimator"); }
};

// Moves its object in LateUpdate, as a game's follow target does.
class LateMover : public engine::Component {
  public:
    void LateUpdate() override {
        Transform().SetPosition(Transform().Position() + glm::vec3(1, 0, 0));
    }
    static void Describe(engine::TypeBuilder<LateMover>& t) { t.Name("VcamTest.LateMover"); }
};

class VcamTest : public enginetest::EngineTest {
  protected:
    VcamTest() {
        engine::RegisterRenderComponents(engine::Registry::Global());
        engine::RegisterVcamComponents(engine::Registry::Global());
        engine::Registry::Global().Register<FakeAnimator>();
        engine::Registry::Global().Register<LateMover>();
        engine::SceneObject* camera = world().CreateObject("Main Camera");
        camera->AddComponent<engine::Camera>();
        brain_ = camera->AddComponent<CameraBrain>();
        // A linear ease makes the weight equal to elapsed time, so n frames after the switch it is
        // n / 60.
        brain_->defaultBlend = {engine::Ease::Linear, 1.0f};
    }

    // Creates a virtual camera at a world position. The parent is set first, so the position is
    // not shifted by it and the camera is already below its group when the component is added.
    // Priority and field of view follow the component but are in place before the next frame reads
    // them.
    VirtualCamera* MakeCamera(const char* name, glm::vec3 at, float fov, int priority,
                              engine::SceneObject* parent = nullptr) {
        engine::SceneObject* object = world().CreateObject(name);
        if (parent) object->Transform().SetParent(&parent->Transform());
        object->Transform().SetPosition(at);
        auto* camera = object->AddComponent<VirtualCamera>();
        camera->fieldOfView = fov;
        camera->priority = priority;
        return camera;
    }
    // Reads the brain's own object, which also carries the real camera, so this is the blended
    // result and not any one virtual camera's position.
    glm::vec3 Shown() const { return brain_->Transform().Position(); }
    float ShownFov() const { return brain_->GetComponent<engine::Camera>()->fieldOfView; }

    // Belongs to the world's current scene; a test that loads another scene has to look it up
    // again.
    CameraBrain* brain_ = nullptr;
};

TEST_F(VcamTest, TheBrainBlendsPositionAndFieldOfViewOverTheBlendTime) {
    VirtualCamera* wide = MakeCamera("Wide", {0, 0, 0}, 40, 10);
    Frames(1);
    EXPECT_EQ(brain_->ActiveCamera(), wide);
    EXPECT_FALSE(brain_->IsBlending());  // the first camera is a cut
    EXPECT_FLOAT_EQ(ShownFov(), 40.0f);

    VirtualCamera* close = MakeCamera("Close", {10, 0, 0}, 80, 20);
    // Frames add up across the steps. The first one makes the switch at weight 0, then 15, 30, 59
    // and 60 further frames give 0.25, 0.5, 0.9833 and 1.
    const struct {
        int frames;
        float weight;
    } steps[] = {{1, 0.0f}, {15, 0.25f}, {15, 0.5f}, {29, 0.9833f}, {1, 1.0f}};
    for (const auto& step : steps) {
        Frames(step.frames);
        SCOPED_TRACE(step.weight);
        EXPECT_EQ(brain_->ActiveCamera(), close);
        EXPECT_NEAR(brain_->BlendWeight(), step.weight, 1e-3f);
        EXPECT_NEAR(Shown().x, 10.0f * step.weight, 1e-3f);
        EXPECT_NEAR(ShownFov(), 40.0f + 40.0f * step.weight, 1e-2f);
    }
    EXPECT_FALSE(brain_->IsBlending());

    // Another ease and a custom blend by name.
    brain_->customBlends.push_back({"Close", "Wide", {engine::Ease::InQuart, 0.5f}});
    // Drops below Wide's priority of 10, which starts the blend from Close to Wide that the custom
    // entry names.
    close->priority = 0;
    // One frame for the switch and 15 of the 30 that a 0.5 s blend takes, so the ease is sampled
    // at its halfway point.
    Frames(1 + 15);
    EXPECT_EQ(brain_->ActiveCamera(), wide);
    EXPECT_NEAR(brain_->BlendWeight(), 0.0625f, 1e-3f);  // (1/2)^4
    Frames(15);
    EXPECT_FLOAT_EQ(Shown().x, 0.0f);
}

TEST_F(VcamTest, PriorityPicksTheLiveCameraAndTheLatestEnabledWinsATie) {
    VirtualCamera* a = MakeCamera("A", {1, 0, 0}, 60, 10);
    VirtualCamera* b = MakeCamera("B", {2, 0, 0}, 60, 10);
    Frames(1);
    EXPECT_EQ(brain_->ActiveCamera(), b);
    // Switching A off and on makes it the most recently enabled, which turns the tie at priority
    // 10 in its favour.
    a->SetEnabled(false);
    a->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(brain_->ActiveCamera(), a);
    // Lets the one-second blend to A finish, so the next one starts from A's exact position at x =
    // 1.
    Frames(60);
    b->priority = 11;
    Frames(1);
    EXPECT_EQ(brain_->ActiveCamera(), b);
    // An interrupted blend starts from what it showed.
    Frames(30);
    const glm::vec3 halfway = Shown();
    // Halfway from A at 1 to B at 2.
    EXPECT_NEAR(halfway.x, 1.5f, 1e-3f);
    b->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(brain_->ActiveCamera(), a);
    // The new blend has weight 0 here and still shows 1.5; starting from B's own position would
    // have jumped to 2.
    EXPECT_NEAR(Shown().x, 1.5f, 1e-3f);
    Frames(60);
    EXPECT_NEAR(Shown().x, 1.0f, 1e-3f);
}

TEST_F(VcamTest, CamerasFollowAndLookAtTargetsMovedInLateUpdateWithDamping) {
    engine::SceneObject* hero = world().CreateObject("Hero");
    hero->AddComponent<LateMover>();
    VirtualCamera* cam = MakeCamera("Follow", {0, 0, 0}, 60, 10);
    cam->follow = hero;
    cam->lookAt = hero;
    cam->followOffset = {0, 2, -6};
    // Without damping the camera sits exactly at the target plus the offset, so the checks can be
    // tight.
    cam->positionDamping = 0;
    Frames(1);  // the hero moved to x = 1 this frame, and the brain already shows it
    EXPECT_NEAR(Shown().x, 1.0f, 1e-4f);
    EXPECT_NEAR(Shown().z, -6.0f, 1e-4f);
    const glm::vec3 forward = brain_->Transform().Forward();
    // From (1, 2, -6) to the hero at (1, 0, 0) the direction is (0, -2, 6); a dot product of 1
    // between unit vectors means the two agree.
    EXPECT_NEAR(glm::dot(forward, glm::normalize(glm::vec3(0, -2, 6))), 1.0f, 1e-4f);

    cam->positionDamping = 0.5f;
    // Stops the hero, so that the distance left to cover changes through damping alone.
    hero->GetComponent<LateMover>()->SetEnabled(false);
    hero->Transform().SetPosition({11, 0, 0});
    Frames(1);
    // The camera was at x = 1 and now aims for 11, a gap of 10. After one frame it must have
    // moved, yet not arrived.
    const float gap = 11.0f - Shown().x;
    EXPECT_GT(gap, 1.0f);  // damped: not there yet
    EXPECT_LT(gap, 10.0f);
    Frames(30);  // 99% of the gap in the damping time
    // 30 frames are the 0.5 s damping time, and 0.1 is 1% of the gap of 10.
    EXPECT_NEAR(Shown().x, 11.0f, 0.1f);
}

// Walks through the group's order of choice: an instruction matching the animator's state comes
// first, then the default camera, then the child with the highest priority. A missing or destroyed
// animator skips the first step.
TEST_F(VcamTest, TheStateDrivenGroupPicksItsCameraByTheAnimatorStateOrFromNone) {
    engine::SceneObject* groupObject = world().CreateObject("VistacamGroup");
    auto* group = groupObject->AddComponent<StateDrivenCamera>();
    group->defaultBlend = {engine::Ease::Linear, 0.5f};
    VirtualCamera* walk = MakeCamera("WalkCam", {0, 0, 0}, 50, 10, groupObject);
    VirtualCamera* drive = MakeCamera("DriveCam", {20, 0, 0}, 70, 5, groupObject);
    group->instructions.push_back({"Drive", drive, 0.0f});
    group->instructions.push_back({"Walk", walk, 0.0f});
    MakeCamera("Outside", {-5, 0, 0}, 60, 1);  // lower than the group

    // With no animator: the highest-priority child.
    Frames(1);
    // The brain sees the group itself as the live camera; which child is showing is known to the
    // group alone.
    EXPECT_EQ(brain_->ActiveCamera(), group);
    EXPECT_EQ(group->LiveChild(), walk);
    EXPECT_NEAR(Shown().x, 0.0f, 1e-4f);

    engine::SceneObject* suit = world().CreateObject("Mech");
    auto* animator = suit->AddComponent<FakeAnimator>();
    group->SetAnimatedTarget(animator);
    Frames(1);
    EXPECT_EQ(group->LiveChild(), walk);  // "Idle" has no instruction
    animator->state = "Drive";
    Frames(1);
    EXPECT_EQ(group->LiveChild(), drive);
    // The change of child starts the group's own blend at weight 0. The group stays live for the
    // brain throughout, so the brain has nothing to blend.
    EXPECT_NEAR(group->BlendWeight(), 0.0f, 1e-4f);
    Frames(15);
    EXPECT_NEAR(group->BlendWeight(), 0.5f, 1e-3f);
    // 15 frames are half of the group's 0.5 s blend: x is midway between 0 and 20, and the field
    // of view midway between 50 and 70.
    EXPECT_NEAR(Shown().x, 10.0f, 1e-2f);
    EXPECT_NEAR(ShownFov(), 60.0f, 1e-2f);
    Frames(15);
    EXPECT_NEAR(Shown().x, 20.0f, 1e-3f);

    // A default camera, and clearing the target (getting out of the suit).
    group->defaultCamera = drive;
    animator->state = "Walk";
    Frames(1);
    // The Walk instruction wins over the default camera, which is DriveCam at this point.
    EXPECT_EQ(group->LiveChild(), walk);
    group->SetAnimatedTarget(nullptr);
    Frames(1);
    // With no target the default camera is used, although WalkCam has the higher priority.
    EXPECT_EQ(group->LiveChild(), drive);
    // A destroyed animator is the same as none.
    group->defaultCamera = nullptr;
    group->SetAnimatedTarget(animator);
    animator->state = "Drive";
    world().Destroy(suit);
    Frames(2);
    // The state was left at "Drive", so a group still reading the destroyed animator would show
    // DriveCam. With the default cleared, priority decides.
    EXPECT_EQ(group->LiveChild(), walk);

    // Something that is no animator is refused with a warning.
    engine::LogCapture log;
    // The brain is a component but no AnimatorStateSource. The refusal leaves the target empty.
    group->SetAnimatedTarget(brain_);
    EXPECT_EQ(group->AnimatedTarget(), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Warn), 1);
}

TEST_F(VcamTest, AGroupTakesTheCamerasBelowItWhenEnabledAndGivesThemBack) {
    engine::SceneObject* groupObject = world().CreateObject("VistacamGroup");
    VirtualCamera* inside = MakeCamera("Inside", {1, 0, 0}, 60, 50, groupObject);
    VirtualCamera* outside = MakeCamera("Outside", {2, 0, 0}, 60, 20);
    Frames(1);
    EXPECT_EQ(brain_->ActiveCamera(), inside);  // no group yet: the brain's
    // Added after its child is already live, to check that a group also takes over cameras that
    // were enabled before it.
    auto* group = groupObject->AddComponent<StateDrivenCamera>();
    group->priority = 10;
    Frames(1);
    // Inside has priority 50 but now counts only within the group, which competes with 10 and
    // loses to Outside's 20.
    EXPECT_EQ(brain_->ActiveCamera(), outside);
    // The group keeps choosing a child even while it is not the live camera itself.
    EXPECT_EQ(group->LiveChild(), inside);
    group->SetEnabled(false);
    Frames(1);
    // Back with the brain, Inside competes with its own 50 again and beats Outside.
    EXPECT_EQ(brain_->ActiveCamera(), inside);
}

TEST_F(VcamTest, AnInstructionCanWaitBeforeItsCameraGoesLive) {
    engine::SceneObject* groupObject = world().CreateObject("VistacamGroup");
    auto* group = groupObject->AddComponent<StateDrivenCamera>();
    VirtualCamera* walk = MakeCamera("WalkCam", {0, 0, 0}, 50, 10, groupObject);
    VirtualCamera* drive = MakeCamera("DriveCam", {20, 0, 0}, 70, 5, groupObject);
    group->instructions.push_back({"Drive", drive, 0.25f});
    auto* animator = world().CreateObject("Mech")->AddComponent<FakeAnimator>();
    group->SetAnimatedTarget(animator);
    Frames(1);
    animator->state = "Drive";
    Frames(15);
    // A wait of 0.25 s is 15 frames, counted from the frame that first sees "Drive". WalkCam
    // therefore holds through frame 15 and DriveCam goes live on the 16th.
    EXPECT_EQ(group->LiveChild(), walk);
    Frames(1);
    EXPECT_EQ(group->LiveChild(), drive);
}

TEST_F(VcamTest, AScenePointsTheBrainAtAuthoredCameras) {
    // Numbers in the fields refer to ids in the same file: follow and lookAt name an object,
    // camera and defaultCamera a component. The group refers to cameras 2 and 3 before they are
    // defined, so references must be resolved after the whole scene is read.
    WriteAsset("scenes/Cams.json", R"({"objects": [
        {"name": "Main Camera", "components": [{"type": "Camera"}, {"type": "CameraBrain"}]},
        {"id": 1, "name": "Hero", "transform": {"position": [3, 0, 0]}},
        {"name": "VistacamGroup", "components": [{"type": "StateDrivenCamera", "fields": {
            "defaultBlend": {"ease": "Linear", "time": 0.5},
            "instructions": [{"state": "Drive", "camera": 3}], "defaultCamera": 2}}],
         "children": [
            {"name": "Walk", "components": [{"id": 2, "type": "VirtualCamera", "fields": {
                "follow": 1, "lookAt": 1, "followOffset": [0, 2, -6], "followSpace": "World",
                "positionDamping": 0, "fieldOfView": 55}}]},
            {"name": "Drive", "components": [{"id": 3, "type": "VirtualCamera", "fields": {
                "follow": 1, "followOffset": [0, 5, -12], "priority": 20}}]}]}]})");
    world().LoadSceneNow("Cams");  // the brain made above goes with the old scene
    brain_ = world().FindObjectOfType<CameraBrain>();
    Frames(1);
    auto* group = world().FindObjectOfType<StateDrivenCamera>();
    ASSERT_NE(group, nullptr);
    // Drive has priority 20, but with no animator set the default camera, id 2, is chosen.
    EXPECT_EQ(group->LiveChild()->Object().Name(), "Walk");
    // The hero's x of 3 plus an offset of 0, reached in the first frame because damping is 0.
    EXPECT_NEAR(Shown().x, 3.0f, 1e-4f);
    EXPECT_FLOAT_EQ(ShownFov(), 55.0f);
}

}  // namespace
}  // namespace vcamtest
