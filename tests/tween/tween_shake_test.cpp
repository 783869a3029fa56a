/*
 * Checks shakes as they show on an object's transform, frame by frame. A shake adds offsets to the
 * start it reads from the object and puts that start back when it ends. Its path depends on a
 * seed, either set through the handle or drawn from the shared random generator, so equal seeds
 * replay equal paths.
 */
#include <gtest/gtest.h>

#include <vector>

#include <glm/geometric.hpp>

#include "platform/engine/random.h"
#include "platform/engine/transform.h"
#include "tests/tween/tween_fixture.h"

namespace {

using engine::SceneObject;
using engine::ShakeSettings;
using engine::Tween;
using tween_test::kFrame;
using tween_test::TweenFixture;

using TweenShakeTest = TweenFixture;

TEST_F(TweenShakeTest, PositionShakeStaysWithinStrengthAndReturnsToItsStart) {
    SceneObject& o = Make();
    const glm::vec3 start{3, 1, -2};
    o.Transform().SetLocalPosition(start);
    // A hit car: 0.5 strength, 10 vibrations, randomness 90, fading out.
    Tween::ShakePosition(o, 1.0f, ShakeSettings{glm::vec3(0.5f), 10, 90.0f, true});
    float largest = 0.0f;
    // 16 frames of 0.0625 s cover the whole second, so the last one ends the shake.
    for (int frame = 0; frame < 16; ++frame) {
        world.Step(kFrame);
        const float away = glm::length(o.Transform().LocalPosition() - start);
        EXPECT_LE(away, 0.5f + 1e-5f);
        largest = std::max(largest, away);
    }
    EXPECT_GT(largest, 0.1f);  // it did shake
    // Compared exactly: the end has to restore the start itself, or repeated shakes would slowly
    // move the object.
    EXPECT_EQ(o.Transform().LocalPosition(), start);
}

TEST_F(TweenShakeTest, ScaleShakeReturnsToItsStartScale) {
    SceneObject& building = Make("building");
    building.Transform().SetLocalScale({2, 3, 2});
    bool done = false;
    Tween::ShakeScale(building, 0.5f, ShakeSettings{glm::vec3(0.5f), 10, 90.0f, true})
        .OnComplete([&] { done = true; });
    world.Step(kFrame);
    // One frame is an eighth of the duration, well before the scale is due back at its start.
    EXPECT_NE(building.Transform().LocalScale(), glm::vec3(2, 3, 2));
    Run(0.5f);
    EXPECT_TRUE(done);
    EXPECT_EQ(building.Transform().LocalScale(), glm::vec3(2, 3, 2));
}

TEST_F(TweenShakeTest, SameSeedGivesTheSameShake) {
    // Each run uses a new object, so the paths begin at the same place and differ only by seed.
    // The seed is set after the tween is created but before its first frame.
    auto record = [this](auto seedIt) {
        SceneObject& o = Make();
        seedIt(Tween::ShakePosition(o, 0.5f, ShakeSettings{glm::vec3(1.0f), 12, 180.0f, false}));
        std::vector<glm::vec3> path;
        for (int frame = 0; frame < 8; ++frame) {
            world.Step(kFrame);
            path.push_back(o.Transform().LocalPosition());
        }
        return path;
    };
    const auto a = record([](Tween t) { t.SetSeed(99); });
    const auto b = record([](Tween t) { t.SetSeed(99); });
    const auto c = record([](Tween t) { t.SetSeed(100); });
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);

    // Without an explicit seed, the shared generator decides: seeding it replays the shake.
    engine::Random::Seed(5);
    const auto d = record([](Tween) {});
    engine::Random::Seed(5);
    const auto e = record([](Tween) {});
    EXPECT_EQ(d, e);
}

}  // namespace
