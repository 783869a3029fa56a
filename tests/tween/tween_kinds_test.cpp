/*
 * Runs tweens on position, scale, rotation, opacity, colour and materials and checks the values
 * they write. A test starts tweens on a fresh object, steps the world, and compares the transform,
 * fake value or material with a result worked out by hand. Absolute tweens blend from the start
 * they read to a target, while relative moves add only their own change, which lets them share an
 * object with other motion. Finished tweens are expected to leave the manager and let go of what
 * they held.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/engine/transform.h"
#include "platform/render/material.h"
#include "tests/tween/tween_fixture.h"

namespace {

using engine::Ease;
using engine::SceneObject;
using engine::Tween;
using engine::TweenAxis;
using tween_test::FakeValue;
using tween_test::TweenFixture;

// Compares each component with a tolerance, since blended floats and Euler conversions need not
// land exactly on the target.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

void ExpectSameRotation(const glm::quat& actual, const glm::quat& expected) {
    // A quaternion and its negative describe the same rotation, so the dot product may come out as
    // 1 or -1.
    EXPECT_NEAR(std::abs(glm::dot(actual, expected)), 1.0f, 1e-5f);
}

using TweenKindsTest = TweenFixture;

TEST_F(TweenKindsTest, EachKindReachesItsEndValue) {
    // Pairs the call that starts a tween with the check of its end state, so that one loop can run
    // all the kinds.
    struct Case {
        const char* name;
        std::function<void(SceneObject&)> start;
        std::function<void(SceneObject&)> check;
    };
    const glm::quat quarterTurn = engine::EulerToQuat({0, 90, 0});
    const Case cases[] = {
        {"world move under a moved parent",
         [](SceneObject& o) {
             // The target is in world space, so under this parent the local position that results
             // has to differ from it.
             Tween::Move(o, {1, 2, 3}, 0.5f);
         },
         [](SceneObject& o) {
             ExpectNear(o.Transform().Position(), {1, 2, 3});
         }},
        {"local move",
         [](SceneObject& o) {
             Tween::LocalMove(o, {4, 5, 6}, 0.5f);
         },
         [](SceneObject& o) {
             ExpectNear(o.Transform().LocalPosition(), {4, 5, 6});
         }},
        {"uniform scale", [](SceneObject& o) { Tween::Scale(o, 3.0f, 0.5f); },
         [](SceneObject& o) {
             ExpectNear(o.Transform().LocalScale(), {3, 3, 3});
         }},
        {"vector scale",
         [](SceneObject& o) {
             Tween::Scale(o, glm::vec3{1, 2, 0}, 0.5f);
         },
         [](SceneObject& o) {
             ExpectNear(o.Transform().LocalScale(), {1, 2, 0});
         }},
        {"rotate to euler",
         [](SceneObject& o) {
             Tween::Rotate(o, {0, 90, 0}, 0.5f);
         },
         [](SceneObject& o) {
             ExpectNear(o.Transform().EulerAngles(), {0, 90, 0});
         }},
        {"rotate to quaternion", [&](SceneObject& o) { Tween::Rotate(o, quarterTurn, 0.5f); },
         [&](SceneObject& o) { ExpectSameRotation(o.Transform().Rotation(), quarterTurn); }},
        {"local rotate under a turned parent",
         [](SceneObject& o) {
             Tween::LocalRotate(o, {30, 0, 0}, 0.5f);
         },
         [](SceneObject& o) {
             // Read in the parent's space, so the parent's own 45 degree turn must not show up
             // here.
             ExpectNear(o.Transform().LocalEulerAngles(), {30, 0, 0});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& parent = Make("parent");
        parent.Transform().SetPosition({10, 0, 0});
        // A parent that is both moved and turned makes local and world values differ, so a tween
        // that mixed them up would fail.
        parent.Transform().SetRotation(engine::EulerToQuat({0, 45, 0}));
        SceneObject& o = Make();
        o.Transform().SetParent(&parent.Transform(), false);
        c.start(o);
        Run(0.5f);
        c.check(o);
        // A finished tween has to leave the manager, or it would still be counted in the next
        // case.
        EXPECT_EQ(Tweens().ActiveCount(), 0);
    }
}

TEST_F(TweenKindsTest, EasesShapeTheMidpoint) {
    struct Case {
        Ease ease;
        bool setEase;
        float half;
    };
    const Case cases[] = {{Ease::OutQuad, false, 0.75f},  // the default
                          {Ease::Linear, true, 0.5f},
                          {Ease::InQuart, true, 0.0625f}};
    for (const Case& c : cases) {
        SceneObject& o = Make();
        Tween t = Tween::LocalMove(o, {8, 0, 0}, 1.0f);
        // Without this call the tween keeps the default ease, which is what the first case
        // measures.
        if (c.setEase) t.SetEase(c.ease);
        Run(0.5f);
        // The expected x is 6 for the default, 4 for linear and 0.5 for InQuart.
        EXPECT_NEAR(o.Transform().LocalPosition().x, 8.0f * c.half, 1e-4f);
    }
}

TEST_F(TweenKindsTest, SingleAxisLeavesTheOtherAxesToOtherMotion) {
    SceneObject& o = Make();
    o.Transform().SetLocalPosition({0, 0, 7});
    Tween::LocalMoveAxis(o, TweenAxis::Y, 115.0f, 0.5f).SetEase(Ease::Linear);
    Tween::ScaleAxis(o, TweenAxis::X, 4.0f, 0.5f);
    for (int frame = 0; frame < 8; ++frame) {
        glm::vec3 p = o.Transform().LocalPosition();
        // Only x changes from outside; y and z are written back as read. A tween that wrote the
        // whole vector from its own start would undo these steps.
        o.Transform().SetLocalPosition({p.x + 1.0f, p.y, p.z});  // someone else moves x
        world.Step(tween_test::kFrame);
    }
    // x keeps its 8 outside steps of 1, y reaches its target, and z still has the 7 it was given.
    ExpectNear(o.Transform().LocalPosition(), {8, 115, 7});
    ExpectNear(o.Transform().LocalScale(), {4, 1, 1});

    SceneObject& w = Make("world axis");
    w.Transform().SetPosition({3, 3, 3});
    // The same rule in world space: x and y stay at 3.
    Tween::MoveAxis(w, TweenAxis::Z, -1.0f, 0.25f);
    Run(0.25f);
    ExpectNear(w.Transform().Position(), {3, 3, -1});
}

TEST_F(TweenKindsTest, RelativeMovesAddToOtherMotion) {
    SceneObject& o = Make();
    // Three tweens drive one position at once, and the loop below adds a further motion, so each
    // may write only its own share.
    Tween::LocalMoveBy(o, {-10, 0, 0}, 0.25f);
    Tween::LocalMoveBy(o, {0, 2, 0}, 0.5f).SetEase(Ease::InQuart);
    Tween::LocalMoveAxis(o, TweenAxis::Z, 5.0f, 0.5f);  // an absolute tween on another axis
    for (int frame = 0; frame < 8; ++frame) {
        o.Transform().SetLocalPosition(o.Transform().LocalPosition() + glm::vec3{1, 0, 0});
        world.Step(tween_test::kFrame);
    }
    // x is 8 outside steps of 1 plus the -10 of the first tween. That tween ends halfway through
    // the loop, and the others must go on unharmed.
    ExpectNear(o.Transform().LocalPosition(), {8 - 10, 2, 5});

    // Chained like a button's shake: left 10, right 20, left 10 ends where it began.
    SceneObject& button = Make("button");
    button.Transform().SetLocalPosition({50, 0, 0});
    // Each move starts in the callback of the one before it, so an error in one would carry into
    // the next. x goes from 50 to 40, then 60, then back to 50.
    Tween::LocalMoveBy(button, {-10, 0, 0}, 0.125f).OnComplete([&button] {
        Tween::LocalMoveBy(button, {20, 0, 0}, 0.25f).OnComplete([&button] {
            Tween::LocalMoveBy(button, {-10, 0, 0}, 0.125f);
        });
    });
    Run(1.0f);
    ExpectNear(button.Transform().LocalPosition(), {50, 0, 0});
}

TEST_F(TweenKindsTest, RelativeMoveRestartsEachLoopFromItsStart) {
    SceneObject& o = Make();
    // A new play goes back to the start instead of adding to the last one: one and a half plays
    // give 2, not 6, and three give 4, not 12.
    Tween::LocalMoveBy(o, {4, 0, 0}, 0.5f).SetEase(Ease::Linear).SetLoops(3);
    Run(0.75f);  // halfway through the second play
    EXPECT_NEAR(o.Transform().LocalPosition().x, 2.0f, 1e-4f);
    Run(0.75f);
    EXPECT_NEAR(o.Transform().LocalPosition().x, 4.0f, 1e-4f);
}

TEST_F(TweenKindsTest, RotationTakesTheShortWay) {
    SceneObject& o = Make();
    o.Transform().SetEulerAngles({0, 350, 0});
    Tween::Rotate(o, {0, 10, 0}, 1.0f).SetEase(Ease::Linear);
    Run(0.5f);
    // From 350 to 10 degrees the short way is 20 degrees through 0, so halfway there is no
    // rotation at all. The long way would be at 180 degrees.
    ExpectSameRotation(o.Transform().Rotation(), glm::quat(1, 0, 0, 0));
}

TEST_F(TweenKindsTest, OpacityAndColourTargets) {
    SceneObject& owner = Make();
    FakeValue<float> opacity(1.0f);
    FakeValue<engine::Color> colour(engine::Color(1, 1, 1, 1));
    // The owner only ties the tween to an object's life; the value that changes is in the fake.
    Tween::Fade(owner, opacity, 0.0f, 1.0f).SetEase(Ease::Linear);
    Tween::ColorTo(owner, colour, engine::Color(0, 0.5f, 1, 0), 1.0f).SetEase(Ease::Linear);
    Run(0.5f);
    EXPECT_NEAR(opacity.value, 0.5f, 1e-5f);
    // Halfway from white to the target, green is between 1 and 0.5 at 0.75, and blue stays at 1.
    EXPECT_NEAR(colour.value.r, 0.5f, 1e-5f);
    EXPECT_NEAR(colour.value.g, 0.75f, 1e-5f);
    EXPECT_NEAR(colour.value.b, 1.0f, 1e-5f);
    EXPECT_NEAR(colour.value.a, 0.5f, 1e-5f);
    Run(0.5f);
    // The end is compared exactly, so the last step has to write the target itself, with no
    // rounding left from the blend.
    EXPECT_EQ(opacity.value, 0.0f);
    EXPECT_EQ(colour.value, engine::Color(0, 0.5f, 1, 0));

    // A fade of duration 0 sets the value at once, on the next frame.
    Tween::Fade(owner, opacity, 1.0f, 0.0f);
    world.Step(tween_test::kFrame);
    EXPECT_EQ(opacity.value, 1.0f);
}

TEST_F(TweenKindsTest, MaterialColourIsHeldUntilTheTweenEnds) {
    SceneObject& owner = Make();
    auto material = std::make_shared<engine::Material>("Fading", "Standard");
    material->SetColor({1, 1, 1, 1});
    // A weak pointer watches the material without keeping it alive, so it shows when the tween
    // lets go.
    const std::weak_ptr<engine::Material> watch = material;
    Tween::MaterialColor(owner, material, engine::Color(1, 0, 0, 0), 1.0f).SetEase(Ease::Linear);
    material.reset();  // the renderer let go of it; the tween still drives it
    Run(0.5f);
    ASSERT_FALSE(watch.expired());
    EXPECT_NEAR(watch.lock()->Color().a, 0.5f, 1e-5f);
    Run(0.5f);
    // The tween held the last reference, so its end must free the material as well.
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(Tweens().ActiveCount(), 0);
}

}  // namespace
