// The movement rules: direction values, move vectors with and without a camera, flight, the
// fixed faults (a stick held on one axis moves a PlayerMove hero; climbing is a speed), ground
// keeping and the hero kinds' animation values.
#include "heroes/move_rules.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace {

using namespace HeroMove;

// Compares each axis within 1e-5, since normalised and scaled vectors are rarely exact in floats;
// the label tells which step failed.
void ExpectVec(const glm::vec3& actual, const glm::vec3& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}

// A camera looking along -x, tilted down: its flattened forward is (-1, 0, 0).
const MoveAxes kCamera =
    MoveAxes::Camera(glm::normalize(glm::vec3(-1, -0.5f, 0)), {0, 0, 1}, {0, 1, 0});

// Sideways values are x times 90: 0.6 gives 54 and 0.41 gives 36.9. How much x is ignored depends
// on y: 0.5 beside a y of 0.9 still counts as straight ahead, while 0.3 beside 0.3 gives 27.
// Backward starts beyond -0.2, so -0.2 gives 0 and -0.21 gives -180. The level is 0 at rest, 1 for
// a small push such as (0.3, 0.3) and 2 from 0.41 on one axis.
TEST(HeroMoveRules, DirectionValuesAndSpeedLevels) {
    const struct {
        glm::vec2 stick;
        float dir;
        int level;
    } cases[] = {
        {{0, 1}, 0, 2},         {{0.5f, 0.9f}, 0, 2},   {{0.6f, 0.9f}, 54, 2},
        {{0, -0.21f}, -180, 1}, {{0, -0.2f}, 0, 1},     {{-1, 0}, -90, 2},
        {{0.3f, 0.3f}, 27, 1},  {{0.41f, 0}, 36.9f, 2}, {{0, 0}, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(DirectionValue(c.stick.x, c.stick.y), c.dir, 1e-4f)
            << c.stick.x << "," << c.stick.y;
        EXPECT_EQ(SpeedLevel(c.stick.x, c.stick.y), c.level) << c.stick.x << "," << c.stick.y;
    }
}

TEST(HeroMoveRules, PlayerMoveCtrlMovesAlongTheCameraOrTheWorld) {
    CtrlState state;
    CtrlStep step = PlayerMoveCtrlStep({0, 1}, state, kCamera);
    EXPECT_TRUE(step.hasInput);
    // The camera's tilt must not slow the hero: merely dropping y from the normalised direction
    // would leave x at about -0.894, so the flattened vector has to be brought back to length 1.
    ExpectVec(step.move, {-1, 0, 0}, "straight ahead along the flattened camera");
    ASSERT_TRUE(step.face);
    ExpectVec(*step.face, {-1, 0, 0}, "turns to where it goes");

    // A default CtrlState counts as grounded, which is why the first step had no vertical part;
    // clearing the flag adds -1 on y without shortening the sideways move.
    state.grounded = false;
    step = PlayerMoveCtrlStep({1, 0}, state, kCamera);
    ExpectVec(step.move, {0, -1, 1}, "right along the camera, down while airborne");
    state.isLoackEnemy = true;
    EXPECT_FALSE(PlayerMoveCtrlStep({1, 0}, state, kCamera).face) << "lock-on keeps facing";

    // A default MoveAxes stands for having no camera. Forward is then world +z, scaled down to
    // 0.4.
    step = PlayerMoveCtrlStep({0, 1}, CtrlState{}, MoveAxes{});
    ExpectVec(step.move, {0, 0, 0.4f}, "no camera: world forward at 0.4");
    EXPECT_FALSE(step.face) << "no camera: no turn";

    step = PlayerMoveCtrlStep({0, 0}, CtrlState{}, kCamera);
    EXPECT_FALSE(step.hasInput);
    EXPECT_EQ(step.level, 0);
    ExpectVec(step.move, {0, 0, 0}, "idle");

    CtrlState flying;
    flying.isFly = true;
    // Plain flight doubles the walking vector, from (-1, 0, 0) to (-2, 0, 0).
    ExpectVec(PlayerMoveCtrlStep({0, 1}, flying, kCamera).move, {-2, 0, 0}, "flight");
    flying.isFlyCruises = true;
    // While cruising, the stick's y steers the height and forward motion no longer depends on it:
    // 2 x (2 x (-1, 0, 0) + 0.5 x (0, 1, 0)) is (-4, 1, 0).
    step = PlayerMoveCtrlStep({0, 0.5f}, flying, kCamera);
    ExpectVec(step.move, {-4, 1, 0}, "cruise: 2 x (2 x forward + 0.5 x up)");
    ASSERT_TRUE(step.face);
    ExpectVec(*step.face, {-1, 0, 0}, "cruise faces the camera's way");
    EXPECT_TRUE(PlayerMoveCtrlStep({0, 0}, flying, kCamera).hasInput) << "cruise always flies";
}

TEST(HeroMoveRules, PlayerMoveWalksOnOneAxisAndClimbsAtOneRate) {
    PlayerState state;
    PlayerStep step = PlayerMoveStep({0, 1}, state, kCamera);
    EXPECT_TRUE(step.moves) << "a stick straight forward moves the hero";
    ExpectVec(step.move, {-1, 0, 0}, "forward");
    // speedParam is the animator's value: 1 for walking, -2 for standing still and 2 for flying.
    EXPECT_EQ(step.speedParam, 1.0f);
    step = PlayerMoveStep({0, 0}, state, kCamera);
    EXPECT_FALSE(step.moves);
    EXPECT_EQ(step.speedParam, -2.0f);

    // The climb comes from flayY and not from the stick, so a centred stick still yields a move of
    // 25 / 60, about 0.417 on y.
    state.isFly = true;
    state.flayY = 1;
    state.speed = 5;
    step = PlayerMoveStep({0, 0}, state, kCamera);
    EXPECT_TRUE(step.moves) << "flying always moves";
    // Multiplied by speed, speedDefcult and one frame time by the component: 10.4 units a
    // second at any frame rate with speed and speedDefcult 5, as tuned at 60 frames.
    ExpectVec(step.move, {0, 5.0f * 5.0f / 60.0f, 0}, "climb");
    EXPECT_EQ(step.speedParam, 2.0f);
    EXPECT_EQ(step.moveDir, 0.0f);

    // flayY is still 1 here, yet the result has no trace of it: gliding takes one full unit
    // forward and uses the stick's 0.5 for height.
    state.isGloding = true;
    step = PlayerMoveStep({0, 0.5f}, state, kCamera);
    ExpectVec(step.move, {-1, 0.5f, 0}, "gliding: forward plus the hero's up");
    EXPECT_TRUE(step.faceCameraPoint);
}

TEST(HeroMoveRules, GroundKeepingAndAnimationValues) {
    // The argument is the distance down to the ground, and nullopt means that none was found,
    // which asks for neither a snap nor a fall.
    EXPECT_EQ(KeepOnGround(std::nullopt), GroundAction::None);
    EXPECT_EQ(KeepOnGround(2.99f), GroundAction::Snap);
    EXPECT_EQ(KeepOnGround(3.0f), GroundAction::Snap) << "3 units or less";
    EXPECT_EQ(KeepOnGround(3.01f), GroundAction::Fall);
    // Past -135 the whole velocity is replaced, so the sideways 1 and 2 are lost as well; at
    // exactly -135 it passes through unchanged.
    ExpectVec(ClampFall({1, -136, 2}), {0, -130, 0}, "too fast: reset");
    ExpectVec(ClampFall({1, -135, 2}), {1, -135, 2}, "at the limit: kept");
    // Heights under 0.2, negative ones included, are flattened to 0, while 0.2 itself is kept.
    EXPECT_EQ(OnGroundPlane(0.19f), 0.0f);
    EXPECT_EQ(OnGroundPlane(-3.0f), 0.0f);
    EXPECT_EQ(OnGroundPlane(0.2f), 0.2f);

    // The flag matters only at level 2, where it raises the result from 1 to 2; level 1 gives 1
    // even with it set.
    EXPECT_EQ(HulkSpeed(0, false), 0.0f);
    EXPECT_EQ(HulkSpeed(1, true), 1.0f);
    EXPECT_EQ(HulkSpeed(2, false), 1.0f);
    EXPECT_EQ(HulkSpeed(2, true), 2.0f);
    // On foot, the small push at 45 passes its direction on and gets speed -1, while the level 2
    // rows get speed 1 and direction 0. Flying gives speed 2 and drops the -90.
    const struct {
        int level;
        float dir;
        bool flying;
        float speedUp, speed, moveDir;
    } iron[] = {
        {2, -180, false, 3, 1, 0}, {2, 0, false, 3, 1, 0},     {1, 45, false, 1.5f, -1, 45},
        {0, 0, false, 3, -2, 0},   {2, -90, true, 1.5f, 2, 0},
    };
    for (const auto& c : iron) {
        const IronAnim anim = IronChangeAnim(c.level, c.dir, c.flying);
        EXPECT_EQ(anim.speedUp, c.speedUp) << c.dir;
        EXPECT_EQ(anim.speed, c.speed) << c.dir;
        EXPECT_EQ(anim.moveDir, c.moveDir) << c.dir;
    }
}

}  // namespace
