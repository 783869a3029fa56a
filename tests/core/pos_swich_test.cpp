#include "core/pos_swich.h"

#include <gtest/gtest.h>

#include "tests/core/core_fixture.h"

namespace coretest {
namespace {

using Tools::PosSwich;

// True when `rotation` equals the Euler angles `euler` (degrees), whatever their sign.
::testing::AssertionResult IsRotation(const glm::quat& rotation, glm::vec3 euler) {
    const float match = std::abs(glm::dot(rotation, engine::EulerToQuat(euler)));
    if (match > 0.99999f) return ::testing::AssertionSuccess();
    const glm::vec3 actual = engine::QuatToEuler(rotation);
    return ::testing::AssertionFailure()
           << "rotation (" << actual.x << ", " << actual.y << ", " << actual.z << ") is not ("
           << euler.x << ", " << euler.y << ", " << euler.z << ")";
}

// True when `rotation` is the pure yaw `yaw` (degrees).
::testing::AssertionResult IsYaw(const glm::quat& rotation, float yaw) {
    return IsRotation(rotation, {0.0f, yaw, 0.0f});
}

class PosSwichTest : public CoreTest {
  protected:
    engine::SceneObject* Object(glm::vec3 position, glm::vec3 euler) {
        engine::SceneObject* object = world().CreateObject("Turner");
        object->Transform().SetPosition(position);
        object->Transform().SetEulerAngles(euler);
        return object;
    }
};

TEST_F(PosSwichTest, TurnsAboutTheVerticalAxisOnly) {
    struct Case {
        glm::vec3 position;
        glm::vec3 euler;
        glm::vec3 point;
        float yaw;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}, {10, 5, 0}, 90},      // the pitch towards a higher point is dropped
        {{0, 0, 0}, {30, 0, 20}, {0, 0, 10}, 0},     // tilt and roll are removed
        {{0, 0, 0}, {0, 0, 0}, {0, -3, -5}, 180},    // behind and below
        {{2, 0, 2}, {0, 45, 0}, {1, 9, 2}, 270},     // relative to its own position
        {{0, 0, 0}, {20, 135, 0}, {0, 10, 0}, 135},  // straight above: keeps its heading
        {{1, 1, 1}, {0, 60, 10}, {1, 1, 1}, 60},     // at its own position: keeps its heading
    };
    for (const Case& c : cases) {
        engine::SceneObject* object = Object(c.position, c.euler);
        PosSwich::RotationAt(object, c.point);
        EXPECT_TRUE(IsYaw(object->Transform().Rotation(), c.yaw))
            << "towards " << c.point.x << "," << c.point.y << "," << c.point.z;
        EXPECT_EQ(object->Transform().Position(), c.position);
    }
}

TEST_F(PosSwichTest, FacesAnotherObject) {
    engine::SceneObject* object = Object({0, 0, 0}, {0, 0, 0});
    engine::SceneObject* target = Object({-4, 2, 4}, {0, 0, 0});
    PosSwich::RotationAt(object, target);
    EXPECT_TRUE(IsYaw(object->Transform().Rotation(), 315));
    PosSwich::RotationAt(object, static_cast<engine::SceneObject*>(nullptr));
    PosSwich::RotationAt(nullptr, target);
    EXPECT_TRUE(IsYaw(object->Transform().Rotation(), 315));
}

TEST_F(PosSwichTest, TweenTurnsLinearlyOnGameTimeAndStopsWithTimeScaleZero) {
    engine::SceneObject* soldier = Object({0, 0, 0}, {10, 0, 0});
    engine::SceneObject* target = Object({5, 3, 0}, {0, 0, 0});
    PosSwich::RotationAt(soldier, target, 0.2f);
    // The turn starts from the current rotation: nothing jumps when the tween is made.
    EXPECT_TRUE(
        IsYaw(engine::EulerToQuat({10, 0, 0}) * glm::inverse(soldier->Transform().Rotation()), 0));

    engine::Time::SetTimeScale(0.0f);
    Frames(30);
    EXPECT_TRUE(
        IsYaw(engine::EulerToQuat({10, 0, 0}) * glm::inverse(soldier->Transform().Rotation()), 0));

    engine::Time::SetTimeScale(1.0f);
    Frames(13);  // 13/60 s: past the 0.2 s of the turn
    EXPECT_TRUE(IsYaw(soldier->Transform().Rotation(), 90));

    // Halfway through a turn from yaw 90 to yaw 0 it is at 45.
    engine::SceneObject* north = Object({0, 0, 10}, {0, 0, 0});
    PosSwich::RotationAt(soldier, north, 0.2f);
    Frames(6);
    EXPECT_TRUE(IsYaw(soldier->Transform().Rotation(), 45));

    EXPECT_FALSE(PosSwich::RotationAt(nullptr, north, 0.2f).IsActive());
}

TEST(PosSwichYaw, RangeAndFallback) {
    EXPECT_FLOAT_EQ(PosSwich::YawOf({1, 0, 0}, -1), 90);
    EXPECT_FLOAT_EQ(PosSwich::YawOf({-1, 0, 0}, -1), 270);
    EXPECT_FLOAT_EQ(PosSwich::YawOf({0, 0, -1}, -1), 180);
    EXPECT_FLOAT_EQ(PosSwich::YawOf({0, 7, 0}, 33), 33);
    EXPECT_GE(PosSwich::YawOf({-1e-6f, 0, 1}, 0), 0.0f);
    EXPECT_LT(PosSwich::YawOf({-1e-6f, 0, 1}, 0), 360.0f);
}

}  // namespace
}  // namespace coretest
