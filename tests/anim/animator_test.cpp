/*
 * Exercises the animator from outside: a test writes small JSON clips and controllers, puts them
 * on the stick rig, runs a known number of frames of 1/60 s and then reads bone angles, state
 * names, recorded event calls or log lines. The clips are mostly single-key poses, so an angle
 * tells directly which clip is playing and with what weight. Files have to be written before the
 * controller that uses them is loaded, and a log capture has to exist before the step whose
 * messages it checks. The two-bone solver is tested on its own, without a scene.
 */
#include "anim_fixture.h"

#include "platform/engine/log.h"

using engine::Animator;
using engine::HumanBone;

namespace animtest {
namespace {

// Idle (legs at 0) and Run (legs at 40 degrees), joined on every kind of parameter.
class TransitionTest : public AnimTest {
  protected:
    // The assets are written first because Animate loads the controller at once. Each clip holds
    // one key, so its angle is the same at whatever time it is sampled.
    void SetUp() override {
        PoseClip("Idle", "LeftUpperLeg", {0, 0, 0});
        PoseClip("Run", "LeftUpperLeg", {40, 0, 0});
        // The durations of 0 make a state change complete within one frame. Idle has four separate
        // ways to Run with one condition each, so a test can trigger one kind of parameter without
        // the others. Once leaves for Idle by exit time alone, with no condition.
        Controller("Loco", R"({
          "parameters": [
            {"name": "Speed", "type": "float"}, {"name": "Mode", "type": "int"},
            {"name": "Running", "type": "bool"}, {"name": "Go", "type": "trigger"},
            {"name": "Stop", "type": "trigger"}],
          "layers": [{"name": "Base Layer", "defaultState": "Idle",
            "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Run", "clip": "Run"},
                       {"name": "Once", "clip": "Run", "loop": false}],
            "transitions": [
              {"from": "Idle", "to": "Run", "duration": 0,
               "conditions": [{"parameter": "Speed", "mode": "greater", "threshold": 0.5}]},
              {"from": "Idle", "to": "Run", "duration": 0,
               "conditions": [{"parameter": "Mode", "mode": "equals", "threshold": 2}]},
              {"from": "Idle", "to": "Run", "duration": 0,
               "conditions": [{"parameter": "Running"}]},
              {"from": "Idle", "to": "Run", "duration": 0, "conditions": [{"parameter": "Go"}]},
              {"from": "Run", "to": "Idle", "duration": 0, "conditions": [{"parameter": "Stop"}]},
              {"from": "Run", "to": "Once", "duration": 0, "exitTime": 0.5,
               "conditions": [{"parameter": "Mode", "mode": "equals", "threshold": 5}]},
              {"from": "Once", "to": "Idle", "duration": 0, "exitTime": 1}]}]})");
        character = MakeRig();
        animator = Animate(character, "Loco");
    }
    engine::SceneObject* character = nullptr;
    Animator* animator = nullptr;
};

TEST_F(TransitionTest, EachParameterKindLeadsFromIdleToRun) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*set)(Animator&);
    };
    const Case cases[] = {
        {"float", [](Animator& a) { a.SetFloat("Speed", 1); }},
        {"int", [](Animator& a) { a.SetInteger("Mode", 2); }},
        {"bool", [](Animator& a) { a.SetBool("Running", true); }},
        {"trigger", [](Animator& a) { a.SetTrigger("Go"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The Speed of 1 left by the float case would otherwise send the int case to Run before
        // its own parameter is set.
        animator->SetController(engine::LoadAnimatorController("Loco"));  // parameters afresh
        // Two frames on default parameters show that Idle does not leave by itself, so the change
        // seen below comes from the parameter just set.
        Frames(2);
        EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
        c.set(*animator);
        Frames(1);
        // IsName takes the name with its layer in front here and the short name above; both forms
        // have to match.
        EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Base Layer.Run"));
        Frames(1);
        EXPECT_NEAR(AngleX(character->FindChild("Hips/LeftUpperLeg")->Transform()), 40, 0.01);
    }
}

TEST_F(TransitionTest, TriggersAreConsumedByTheTransitionThatUsesThem) {
    animator->SetTrigger("Go");
    Frames(1);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Run"));
    // GetBool on a trigger tells whether it is still pending, which is how the test sees that the
    // transition used it up.
    EXPECT_FALSE(animator->GetBool("Go"));
    animator->SetTrigger("Stop");
    Frames(1);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    Frames(5);  // "Go" was used once: it does not take Idle back to Run
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    animator->SetTrigger("Stop");  // nothing uses it in Idle: it waits
    Frames(3);
    EXPECT_TRUE(animator->GetBool("Stop"));
    animator->ResetTrigger("Stop");
    EXPECT_FALSE(animator->GetBool("Stop"));
}

TEST_F(TransitionTest, StateDrivenCamerasReadTheStateByItsShortName) {
    const engine::AnimatorStateSource* source = animator;
    EXPECT_EQ(source->CurrentStateName(0), "Idle");
    // Play takes effect without a frame in between: the name is read back right after the call.
    animator->Play("Run");
    EXPECT_EQ(source->CurrentStateName(0), "Run");
    // The controller has a single layer, so index 5 asks for a layer that does not exist and must
    // not crash.
    EXPECT_EQ(source->CurrentStateName(5), "");
}

// Counts frames around two exit times. Run is entered on the first frame, so 20 frames later it
// stands near 0.33 s, before the exit at 0.5, and 12 more take it to about 0.53 s.
TEST_F(TransitionTest, ExitTimesWaitForTheirPointInTheLoopAndForTheEnd) {
    animator->SetTrigger("Go");
    Frames(1);
    animator->SetInteger("Mode", 5);
    // Run loops every second; the exit at 0.5 waits for the next half-way point.
    Frames(20);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Run"));
    Frames(12);  // 33 frames: past 0.5 s
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Once"));
    // Once needs no condition to leave, so clearing Mode shows that its exit rests on time alone.
    animator->SetInteger("Mode", 0);
    // Once was entered only two or three frames ago, so 55 more bring it to about 58 of its 60
    // frames, just short of the end; the 10 after that carry it over.
    Frames(55);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Once"));
    Frames(10);  // Once ends after a second and leaves by its exit time
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

TEST_F(AnimTest, CrossFadeWeightsRiseLinearlyOverTheDuration) {
    PoseClip("A", "Spine", {0, 0, 0});
    PoseClip("B", "Spine", {60, 0, 0});
    Controller("Fade", R"({"layers": [{"states": [{"name": "A", "clip": "A"},
                                                   {"name": "B", "clip": "B"}]}]})");
    engine::SceneObject* c = MakeRig();
    Animator* a = Animate(c, "Fade");
    Frames(1);
    // Half a second is 30 frames, which is where the divisor in the loop comes from. The first
    // frame after the call already advances the fade, so counting starts at 1.
    a->CrossFadeInFixedTime("B", 0.5f);
    engine::Transform& spine = c->FindChild("Hips/Spine")->Transform();
    for (int frame = 1; frame <= 30; ++frame) {
        Frames(1);
        const float w = frame / 30.0f;
        // On frame 30 the fade is complete and there is no next state left to ask about; the
        // checks after the loop cover that frame.
        if (frame < 30) {
            ASSERT_TRUE(a->IsInTransition(0));
            EXPECT_NEAR(a->TransitionWeight(0), w, 1e-3);
            EXPECT_TRUE(a->GetNextAnimatorStateInfo(0).IsName("B"));
            // Both poses turn about X only, so the angle follows the weight: at frame 15 the
            // weight is 0.5 and the spine stands at 30 degrees.
            EXPECT_NEAR(AngleX(spine), 60 * w, 0.5) << frame;
        }
    }
    EXPECT_FALSE(a->IsInTransition(0));
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("B"));
    EXPECT_NEAR(AngleX(spine), 60, 0.01);
}

TEST_F(AnimTest, UpperLayerWeightAndMaskDecideWhichBonesItMoves) {
    PoseClip("Base", "LeftUpperArm,LeftUpperLeg", {20, 0, 0});
    PoseClip("Punch", "LeftUpperArm,LeftUpperLeg", {80, 0, 0});
    // Both clips move the arm and the leg, but the upper layer's mask leaves out the legs. The arm
    // therefore shows the layer's weight and the leg shows its mask.
    Controller("Layers", R"({"layers": [
        {"name": "Base Layer", "states": [{"name": "Base", "clip": "Base"}]},
        {"name": "Upper", "weight": 1, "mask": ["body", "head", "leftArm", "rightArm"],
         "states": [{"name": "Punch", "clip": "Punch"}]}]})");
    engine::SceneObject* c = MakeRig();
    Animator* a = Animate(c, "Layers");
    const engine::Transform& arm =
        c->FindChild("Hips/Spine/Chest/LeftShoulder/LeftUpperArm")->Transform();
    const engine::Transform& leg = c->FindChild("Hips/LeftUpperLeg")->Transform();
    Frames(1);
    EXPECT_NEAR(AngleX(arm), 80, 0.01);
    EXPECT_NEAR(AngleX(leg), 20, 0.01) << "a masked-off leg follows the base layer";
    // At half weight the arm lies midway between the layers: 20 + (80 - 20) * 0.5 = 50 degrees.
    a->SetLayerWeight(1, 0.5f);
    Frames(1);
    EXPECT_NEAR(AngleX(arm), 50, 0.5);
    // The weight goes back to 1 before the leg is added to the mask; at 0.5 the leg would reach 50
    // degrees rather than 80.
    a->SetLayerWeight(1, 1);
    a->SetMaskPart(1, engine::BodyPart::LeftLeg, true);
    Frames(1);
    EXPECT_NEAR(AngleX(leg), 80, 0.01);
    EXPECT_TRUE(a->GetMaskPart(1, engine::BodyPart::LeftLeg));
    // With weight 0 the layer adds nothing, whatever its mask allows, and the arm returns to the
    // base layer's 20 degrees.
    a->SetLayerWeight(1, 0);
    Frames(1);
    EXPECT_NEAR(AngleX(arm), 20, 0.01);
    EXPECT_EQ(a->GetLayerIndex("Upper"), 1);
}

// A looping second with events at 0.25 s and 0.75 s, and a clip that plays once.
class EventTest : public AnimTest {
  protected:
    void SetUp() override {
        // The event at time 0 is listed last, so a test that sees it first also shows that events
        // are raised by time and not by their order in the file.
        Clip("Walk", R"({"length": 1, "loop": true,
            "tracks": {"Hips": {"rotation": [[0, 0, 0, 0], [1, 0, 0, 0]]}},
            "events": [{"time": 0.25, "method": "Step"}, {"time": 0.75, "method": "Hit", "int": 2},
                       {"time": 0, "method": "Say", "string": "start"}]})");
        // The second event lies exactly on the clip's end, the one point that a clip which does
        // not loop could easily miss.
        Clip("Punch", R"({"length": 0.5, "loop": false,
            "tracks": {"Hips": {"rotation": [[0, 0, 0, 0]]}},
            "events": [{"time": 0.2, "method": "Hit", "int": 0}, {"time": 0.5, "method": "Step"}]})");
        Controller("Events", R"({"layers": [{"states": [{"name": "Walk", "clip": "Walk"},
                                                         {"name": "Punch", "clip": "Punch"}]}]})");
        character = MakeRig();
        // The probe sits on the same object as the animator, where the clip events find its
        // methods by name.
        character->AddComponent<EventProbe>();
        animator = Animate(character, "Events");
        // Empties the shared call list, so each test counts from zero.
        enginetest::TakeCalls();
    }
    int Count(const std::vector<std::string>& calls, const std::string& what) {
        return int(std::count(calls.begin(), calls.end(), what));
    }
    engine::SceneObject* character = nullptr;
    Animator* animator = nullptr;
};

// A frame covers the time from its start up to, but not including, its end. An event on a boundary
// thus belongs to the next frame and is counted once, not twice or never. No defaultState is
// named, so playback begins in Walk, the first state listed.
TEST_F(EventTest, EachEventFiresOncePerPassAcrossLoopWrapsAndLongFrames) {
    Frames(180);  // three loops at 1/60 s
    std::vector<std::string> calls = enginetest::TakeCalls();
    EXPECT_EQ(Count(calls, "Step"), 3);
    EXPECT_EQ(Count(calls, "Hit:2"), 3);
    EXPECT_EQ(Count(calls, "Say:start"), 3);  // at 0, 1 and 2 s; 3 s is the next frame's
    EXPECT_EQ(calls.front(), "Say:start");

    // One long step skips over several events and whole loops: each pass still counts.
    animator->Tick(2.6f);  // from 3.0 to 5.6
    calls = enginetest::TakeCalls();
    EXPECT_EQ(Count(calls, "Step"), 3);       // 3.25, 4.25, 5.25
    EXPECT_EQ(Count(calls, "Hit:2"), 2);      // 3.75, 4.75
    EXPECT_EQ(Count(calls, "Say:start"), 3);  // 3, 4, 5
    EXPECT_EQ((std::vector<std::string>{calls.begin(), calls.begin() + 3}),
              (std::vector<std::string>{"Say:start", "Step", "Hit:2"}))
        << "events of one pass come in time order";
}

TEST_F(EventTest, AClipThatPlaysOnceRaisesItsEndEventOnce) {
    // Play comes before the first frame, so none of Walk's events get into the list compared
    // below.
    animator->Play("Punch", 0, 0);
    // 120 frames are two seconds, four times the clip's length; an end event raised again on later
    // frames would show up as extra calls.
    Frames(120);
    const std::vector<std::string> calls = enginetest::TakeCalls();
    EXPECT_EQ(calls, (std::vector<std::string>{"Hit:0", "Step"}));
    // The state's time runs on past the end of the clip instead of stopping at 1.
    EXPECT_GT(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1);
}

TEST_F(EventTest, SpeedZeroFreezesTimeAndEvents) {
    // Ten frames bring Walk to about 0.17 s: past the event at 0, which is then discarded, and
    // before Step at 0.25.
    Frames(10);
    enginetest::TakeCalls();
    const float before = animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
    animator->speed = 0;
    Frames(120);
    EXPECT_TRUE(enginetest::TakeCalls().empty());
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, before);
    animator->speed = 2;  // twice as fast: a loop in half a second
    // 30 frames at double speed cover one second of the clip, from about 0.17 to 1.17, and pass
    // Step at 0.25 once.
    Frames(30);
    EXPECT_EQ(Count(enginetest::TakeCalls(), "Step"), 1);
}

TEST_F(EventTest, AnEventNobodyOffersOrOneThatThrowsIsLoggedAndOthersStillArrive) {
    // Boom throws at 0.15, before Step at 0.2, so Step arriving in the same pass shows that an
    // exception does not stop the events after it.
    Clip("Odd", R"({"length": 0.5, "loop": true, "tracks": {},
        "events": [{"time": 0.1, "method": "Nobody"}, {"time": 0.15, "method": "Boom"},
                   {"time": 0.2, "method": "Step"}]})");
    Controller("Odd", R"({"layers": [{"states": [{"name": "Odd", "clip": "Odd"}]}]})");
    engine::LogCapture log;
    animator->SetController(engine::LoadAnimatorController("Odd"));
    // 90 frames are 1.5 s, three passes of the half-second clip. The missing method is met three
    // times but logged once, while Step arrives three times.
    Frames(90);
    int lines = 0;
    for (const std::string& l : log.Lines()) lines += l.find("Nobody") != std::string::npos;
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(log.Contains("AnimTest.EventProbe.Boom"));
    EXPECT_EQ(Count(enginetest::TakeCalls(), "Step"), 3);
}

TEST_F(AnimTest, RootMotionMovesTheObjectAndKeepsTheHipsInPlace) {
    // A step forward of 1 unit per loop, turning 90 degrees each loop: four loops walk a square.
    Clip("Walk", R"({"length": 1, "loop": true, "tracks": {"Hips": {
        "position": [[0, 0, 1, 0], [1, 0, 1, 1]],
        "rotation": [[0, 0, 0, 0], [1, 0, 90, 0]]}}})");
    // Relative positions are offsets from the rig's rest pose, so the -0.1 at half time is a dip
    // of the hips and not a height.
    Clip("Straight", R"({"length": 1, "loop": true, "relativePositions": true,
        "tracks": {"Hips": {"position": [[0, 0, 0, 0], [0.5, 0, -0.1, 0.5], [1, 0, 0, 1]]}}})");
    Controller("Walk", R"({"layers": [{"states": [{"name": "Straight", "clip": "Straight"},
                                                   {"name": "Walk", "clip": "Walk"}]}]})");
    engine::SceneObject* c = MakeRig();
    Animator* a = Animate(c, "Walk");
    a->applyRootMotion = true;
    // Three loops of one unit each, straight ahead along +Z.
    Frames(180);
    EXPECT_NEAR(c->Transform().Position().z, 3, 0.02);
    EXPECT_NEAR(c->Transform().Position().x, 0, 1e-3);
    // Ground motion left the hips; the bob stays, as an offset from the rig's rest height.
    Frames(30);
    EXPECT_NEAR(c->Transform().Position().z, 3.5, 0.02);
    const glm::vec3 hips = c->FindChild("Hips")->Transform().LocalPosition();
    EXPECT_NEAR(hips.z, 0, 1e-4);
    // Half-way through a loop the dip is deepest: the rest height of 0.95 less 0.1 gives 0.85.
    EXPECT_NEAR(hips.y, 0.95f - 0.1f, 1e-3);

    // Puts the object back at the origin facing +Z, so the corners of the square can be given as
    // plain coordinates.
    c->Transform().SetPositionAndRotation({0, 0, 0}, glm::quat(1, 0, 0, 0));
    a->Play("Walk", 0, 0);
    // The sides run from the origin to (0, 0, 1), (1, 0, 1), (1, 0, 0) and back, as each loop's
    // motion is applied in the direction the object faces when that loop begins.
    Frames(240);  // four loops: back where it started, facing the same way
    const glm::vec3 p = c->Transform().Position();
    EXPECT_NEAR(glm::length(glm::vec2(p.x, p.z)), 0, 0.05);
    EXPECT_NEAR(std::abs(glm::dot(c->Transform().Forward(), glm::vec3(0, 0, 1))), 1, 1e-3);
    // Each loop walks its own straight side, turned by the loops before it.
    a->Play("Walk", 0, 0);
    // One loop ends at the first corner; the 60 frames after it head along +X, since the 90-degree
    // turn maps +Z to +X.
    Frames(60);
    EXPECT_NEAR(glm::distance(c->Transform().Position(), glm::vec3(0, 0, 1)), 0, 0.02);
    Frames(60);
    EXPECT_NEAR(glm::distance(c->Transform().Position(), glm::vec3(1, 0, 1)), 0, 0.03);

    a->applyRootMotion = false;  // off: the object stays and the body walks in place
    const glm::vec3 held = c->Transform().Position();
    Frames(30);
    EXPECT_EQ(c->Transform().Position(), held);
    EXPECT_NEAR(c->FindChild("Hips")->Transform().LocalPosition().z, 0, 1e-4);
    // The clip moves one unit in 60 frames, about 0.017 per frame, so 0.01 tells real motion from
    // none.
    EXPECT_GT(glm::length(a->DeltaPosition()), 0.01f);  // still reported to game code
}

// Reaches the left hand to a target every frame from the IK pass.
class Reacher : public engine::Component {
  public:
    // A world-space point, as it is compared with the bone's Position().
    glm::vec3 target{0.0f};
    int calls = 0;
    void OnAnimatorIK(int layer) override {
        // Counted so that the test can show the pass runs once per frame, not merely that the hand
        // arrives.
        ++calls;
        auto* a = GetComponent<Animator>();
        a->SetIKPosition(engine::AvatarIKGoal::LeftHand, target);
        // The goal is pulled fully on layer 0 and released on other layers.
        a->SetIKPositionWeight(engine::AvatarIKGoal::LeftHand, layer == 0 ? 1.0f : 0.0f);
    }
};

TEST_F(AnimTest, TheIkPassPutsAHandOnItsTargetOncePerFrame) {
    PoseClip("Idle", "Spine", {0, 0, 0});
    Controller("Ik",
               R"({"layers": [{"ikPass": true, "states": [{"name": "Idle", "clip": "Idle"}]}]})");
    engine::SceneObject* c = MakeRig();
    // The component has to share the animator's object: it looks the animator up with GetComponent
    // during the callback.
    auto* reacher = c->AddComponent<Reacher>();
    Animate(c, "Ik");
    Animator* a = c->GetComponent<Animator>();
    engine::Transform* hand = a->GetBoneTransform(HumanBone::LeftHand);
    ASSERT_NE(hand, nullptr);
    const glm::vec3 shoulder = a->GetBoneTransform(HumanBone::LeftUpperArm)->Position();
    // The offset is about 0.44 units long, measured from the shoulder before the first frame; it
    // is within the arm's reach, so the hand can meet the target exactly.
    reacher->target = shoulder + glm::vec3(0.1f, -0.3f, 0.3f);
    Frames(3);
    EXPECT_EQ(reacher->calls, 3);
    EXPECT_LT(glm::length(hand->Position() - reacher->target), 1e-3f);
}

// Both bones are 1 long, so the reach is 2. The sweep moves the target from z = -1 to 3 and
// crosses that limit between 1.5 (distance 1.94) and 1.6 (2.02), which covers both branches below.
TEST(TwoBoneSolver, ReachesReachableTargetsAndStretchesStraightTowardOthersWithoutFlipping) {
    const glm::vec3 root(0, 0, 0), mid(0, -1, 0), end(0, -2, 0);  // straight: the pole decides
    const glm::vec3 pole(0, -1, 1);                               // the knee points to +Z
    for (float z = -1.0f; z <= 3.0f; z += 0.1f) {
        const glm::vec3 target(0.3f, -1.2f, z);
        const engine::TwoBonePose pose = engine::SolveTwoBone(root, mid, end, target, pole);
        SCOPED_TRACE(z);
        // Bone lengths must hold for reachable and unreachable targets alike; a solver that
        // stretched a bone would meet the target but fail here.
        EXPECT_NEAR(glm::length(pose.mid - root), 1, 1e-4);
        EXPECT_NEAR(glm::length(pose.end - pose.mid), 1, 1e-4);
        const float reach = glm::length(target - root);
        // The limit sits just under the full reach of 2, where rounding could put the target on
        // either side.
        if (reach < 1.999f) {
            EXPECT_LT(glm::length(pose.end - target), 1e-3f);
        } else {
            const glm::vec3 dir = glm::normalize(target - root);
            EXPECT_NEAR(glm::dot(glm::normalize(pose.end - root), dir), 1, 1e-5);
            EXPECT_NEAR(glm::length(pose.end - root), 2, 1e-3);
        }
        // The knee stays on the pole's side of the root-target line.
        const glm::vec3 axis = glm::normalize(target - root);
        // Taking away the part along the axis leaves the sideways offset of the knee, and the next
        // line does the same for the pole. A dot product that is not negative means both point to
        // the same side; the small tolerance covers a straight limb, whose offset is close to
        // zero.
        const glm::vec3 bend = pose.mid - root - axis * glm::dot(pose.mid - root, axis);
        const glm::vec3 side = pole - root - axis * glm::dot(pole - root, axis);
        EXPECT_GE(glm::dot(bend, side), -1e-4f);
    }
}

TEST_F(AnimTest, BadControllerItemsAreLoggedOnceEachAndTheRestWorks) {
    PoseClip("Idle", "Spine,Tail", {10, 0, 0});
    // The first three transitions each break one rule: an unknown target state, an unknown
    // parameter, and a mode that does not fit a float. The fourth is valid and must survive beside
    // them.
    Controller("Bad", R"({"parameters": [{"name": "Speed", "type": "float"}],
      "layers": [{"defaultState": "Idle", "states": [
          {"name": "Idle", "clip": "Idle"}, {"name": "Ghost", "clip": "NoSuchClip"}],
        "transitions": [
          {"from": "Idle", "to": "Nowhere", "conditions": [{"parameter": "Speed", "mode": "greater"}]},
          {"from": "Idle", "to": "Ghost", "conditions": [{"parameter": "Missing"}]},
          {"from": "Idle", "to": "Ghost", "conditions": [{"parameter": "Speed", "mode": "if"}]},
          {"from": "Idle", "to": "Ghost", "duration": 0,
           "conditions": [{"parameter": "Speed", "mode": "greater", "threshold": 5}]}]}]})");
    engine::LogCapture log;
    engine::SceneObject* c = MakeRig();
    Animator* a = Animate(c, "Bad");
    ASSERT_NE(a->Controller(), nullptr);
    EXPECT_TRUE(log.Contains("NoSuchClip"));
    EXPECT_TRUE(log.Contains("a transition to nowhere: the layer has no state \"Nowhere\""));
    EXPECT_TRUE(log.Contains("\"Missing\", which the controller lacks"));
    EXPECT_TRUE(log.Contains("does not suit the float parameter \"Speed\""));
    EXPECT_TRUE(log.Contains("\"Tail\""));           // the clip names a bone the rig lacks
    EXPECT_TRUE(log.Contains("/transitions/0/to"));  // the JSON path of the item
    Frames(1);
    EXPECT_NEAR(AngleX(c->FindChild("Hips/Spine")->Transform()), 10, 0.01);

    const size_t before = log.Lines().size();
    // Three different bad calls are repeated three times, yet only three lines may be added, not
    // nine: a repeated mistake is logged once.
    for (int i = 0; i < 3; ++i) {
        a->SetFloat("Sped", 1);     // unknown
        a->SetInteger("Speed", 1);  // of the wrong kind: ignored
        a->Play("NoState");
    }
    EXPECT_EQ(log.Lines().size(), before + 3);
    EXPECT_EQ(a->GetFloat("Speed"), 0);
    // 6 exceeds the threshold of 5 in the remaining transition. Ghost is entered as a state even
    // though its clip could not be loaded.
    a->SetFloat("Speed", 6);  // the good transition still works; the missing clip plays nothing
    Frames(1);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Ghost"));
}

TEST_F(AnimTest, BrokenFilesAreLoggedWithTheirNameAndGiveNoController) {
    Controller("NotJson", "{ layers: ");
    Controller("NoLayers", R"({"parameters": []})");
    // The second key, at 0.2, comes before the first, at 0.5, which breaks the ordering of a
    // track.
    Clip("BadKeys", R"({"tracks": {"Hips": {"rotation": [[0.5, 0, 0, 0], [0.2, 0, 0, 0]]}}})");
    Controller("UsesBadClip", R"({"layers": [{"states": [{"name": "S", "clip": "BadKeys"}]}]})");
    engine::LogCapture log;
    EXPECT_EQ(engine::LoadAnimatorController("NotJson"), nullptr);
    EXPECT_EQ(engine::LoadAnimatorController("NoLayers"), nullptr);
    EXPECT_EQ(engine::LoadAnimatorController("Absent"), nullptr);
    // A bad clip costs only that clip: the controller using it still loads, unlike one that is
    // itself malformed.
    EXPECT_NE(engine::LoadAnimatorController("UsesBadClip"), nullptr);
    EXPECT_TRUE(log.Contains("NotJson.json"));
    EXPECT_TRUE(log.Contains("a controller needs an array of at least one layer"));
    EXPECT_TRUE(log.Contains("keys must be sorted by time"));
    EXPECT_TRUE(log.Contains("Absent"));
}

TEST_F(AnimTest, BlendTreesFollowTheirParameters) {
    PoseClip("Walk", "Spine", {10, 0, 0});
    PoseClip("Run", "Spine", {30, 0, 0});
    PoseClip("Left", "Spine", {0, -40, 0});
    Controller("Blend", R"({"parameters": [{"name": "Speed", "type": "float"},
                                           {"name": "Dir", "type": "float"}],
      "layers": [{"states": [
        {"name": "Move", "blend1D": {"parameter": "Speed", "children": [
           {"clip": "Walk", "threshold": 1}, {"clip": "Run", "threshold": 2}]}},
        {"name": "Strafe", "blend2D": {"x": "Dir", "y": "Speed", "children": [
           {"clip": "Walk", "position": [0, 1]}, {"clip": "Left", "position": [-1, 1]}]}}]}]})");
    engine::SceneObject* c = MakeRig();
    Animator* a = Animate(c, "Blend");
    const engine::Transform& spine = c->FindChild("Hips/Spine")->Transform();
    // Pairs of Speed and expected angle. Below 1 and above 2 the nearest child plays alone, and
    // 1.5 lies half-way: 10 + (30 - 10) * 0.5 = 20.
    const std::pair<float, float> cases[] = {{0, 10}, {1, 10}, {1.5f, 20}, {2, 30}, {3, 30}};
    for (auto [speed, angle] : cases) {
        a->SetFloat("Speed", speed);
        Frames(1);
        EXPECT_NEAR(AngleX(spine), angle, 0.3) << speed;
    }
    a->Play("Strafe");
    // Dir -1 and Speed 1 land exactly on Left's position (-1, 1), so that clip has the full
    // weight.
    a->SetFloat("Speed", 1);
    a->SetFloat("Dir", -1);
    Frames(1);
    // The clip's -40 degrees read back as 320, because the same rotation is reported as a positive
    // angle.
    EXPECT_NEAR(engine::QuatToEuler(spine.LocalRotation()).y, 320, 0.3);
}

}  // namespace
}  // namespace animtest
