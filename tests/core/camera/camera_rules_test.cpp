/*
 * Tests the camera's angle and field-of-view sums with plain numbers, without a world or frames.
 */
#include <gtest/gtest.h>

#include "core/camera/camera_rules.h"

namespace {

using CameraRules::ApplyDrag;
using CameraRules::NextFieldOfView;
using CameraRules::OrbitAngles;

TEST(CameraRules, EachDragAxisHasItsOwnDeadZoneAndRate) {
    struct Case {
        glm::vec2 drag;
        float pitchSign;
        bool laser;
        float yaw, pitch;
    };
    // Yaw is 4.5 degrees a unit, or 0.5 under the laser, and pitch is 1: 3 units across give 13.5.
    // Amounts below 0.2 count as nothing, each axis by itself.
    const Case cases[] = {
        {{0.15f, 3.0f}, 1, false, 0.0f, 3.0f},     // only the pitch
        {{3.0f, 0.15f}, 1, false, 13.5f, 0.0f},    // only the yaw
        {{-0.19f, -0.19f}, 1, false, 0.0f, 0.0f},  // both inside
        {{0.2f, 0.2f}, -1, false, 0.9f, -0.2f},    // the edge counts; the sign inverts the pitch
        {{1.0f, 0.0f}, 1, true, 0.5f, 0.0f},       // the super laser slows the turn
        {{1.0f, 0.0f}, 1, false, 4.5f, 0.0f},
    };
    for (const Case& c : cases) {
        OrbitAngles a;
        ApplyDrag(a, c.drag, c.pitchSign, c.laser);
        EXPECT_FLOAT_EQ(a.rotateY, c.yaw) << c.drag.x << ", " << c.drag.y;
        EXPECT_FLOAT_EQ(a.rotateX, c.pitch) << c.drag.x << ", " << c.drag.y;
    }
}

TEST(CameraRules, PitchStopsAtItsLimitsAndCrossedLimitsEndAtTheHighOne) {
    OrbitAngles a;
    for (int i = 0; i < 30; ++i) ApplyDrag(a, {0.0f, -3.0f}, 1, false);
    EXPECT_FLOAT_EQ(a.rotateX, -20.0f);
    for (int i = 0; i < 30; ++i) ApplyDrag(a, {0.0f, 3.0f}, 1, false);
    EXPECT_FLOAT_EQ(a.rotateX, 20.0f);
    // Low limit 10, high limit -10: the 0 is first raised to 10, then cut to -10. The zero drag
    // shows that the limits apply even when nothing moves.
    OrbitAngles crossed{0.0f, 0.0f, {10.0f, -10.0f}};
    ApplyDrag(crossed, {0.0f, 0.0f}, 1, false);
    EXPECT_FLOAT_EQ(crossed.rotateX, -10.0f);
}

TEST(CameraRules, FieldOfViewLeansTowardsALowViewOnTheGroundOnly) {
    const OrbitAngles low{-18.0f, 0.0f, {-20.0f, 20.0f}};
    EXPECT_FLOAT_EQ(NextFieldOfView(30.0f, low, false), 29.2f);  // a tenth towards 22
    EXPECT_FLOAT_EQ(NextFieldOfView(30.0f, low, true), 30.0f);   // flying: 30
    const OrbitAngles level{-15.0f, 0.0f, {-20.0f, 20.0f}};      // not below -15
    // At exactly -15 the goal is 30, so 40 loses a tenth of 10. A goal of -15 + 40 = 25 would have
    // given 38.5.
    EXPECT_FLOAT_EQ(NextFieldOfView(40.0f, level, false), 39.0f);
}

}  // namespace
