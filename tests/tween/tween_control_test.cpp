/*
 * Plays tweens on objects in a small world, one fixed frame at a time, and checks what their
 * handles and callbacks do over a tween's life. A static call starts a tween and returns a handle;
 * chained calls then set ease, loops, delay and callback before the first frame moves it. The
 * tests follow tweens through looping, pausing, time scaling, killing, completion and the loss of
 * their target. Callbacks capture locals by reference, so the frames that may call them have to
 * run inside the test body.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "tests/tween/tween_fixture.h"

namespace {

using engine::Ease;
using engine::SceneObject;
using engine::Tween;
using tween_test::FakeValue;
using tween_test::kFrame;
using tween_test::TweenFixture;

float X(const SceneObject& o) {
    return o.Transform().LocalPosition().x;
}

using TweenControlTest = TweenFixture;

TEST_F(TweenControlTest, CountedLoopsRestartAndCompleteOnce) {
    SceneObject& o = Make();
    int completed = 0;
    Tween t =
        Tween::LocalMove(o, {1, 0, 0}, 0.5f).SetEase(Ease::Linear).SetLoops(3).OnComplete([&] {
            ++completed;
        });
    // 0.75 s is one and a half plays of 0.5 s; the third play ends at 1.5 s.
    Run(0.75f);
    EXPECT_NEAR(X(o), 0.5f, 1e-5f);  // restarted from the start, halfway again
    Run(0.5f);
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(t.IsActive());
    Run(0.25f);
    EXPECT_EQ(completed, 1);
    EXPECT_FLOAT_EQ(X(o), 1.0f);
    EXPECT_FALSE(t.IsActive());
    Run(1.0f);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenControlTest, EndlessLoopsNeverComplete) {
    SceneObject& o = Make();
    bool completed = false;
    Tween t =
        Tween::LocalMove(o, {1, 0, 0}, 0.25f).SetEase(Ease::Linear).SetLoops(-1).OnComplete([&] {
            completed = true;
        });
    // 10.125 s is 40 and a half plays of 0.25 s, which leaves x halfway.
    Run(10.125f);
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_FALSE(completed);
    EXPECT_NEAR(X(o), 0.5f, 1e-4f);
    t.Kill();
    EXPECT_FALSE(t.IsActive());
    Run(0.25f);
    EXPECT_FALSE(completed);  // killing does not complete
}

TEST_F(TweenControlTest, CallbackRunsOnceAndItsNextStepStartsFromTheEnd) {
    SceneObject& o = Make();
    int first = 0, second = 0;
    Tween next;
    Tween::LocalMove(o, {2, 0, 0}, 0.25f).OnComplete([&] {
        ++first;
        EXPECT_FLOAT_EQ(X(o), 2.0f);  // the end value is written before the callback
        // This starts a tween while the manager is still completing another. The new one reads its
        // start from x = 2, where the first ended, so x has nowhere to go and only y moves.
        next = Tween::LocalMove(o, {2, 4, 0}, 0.25f).SetEase(Ease::Linear).OnComplete([&] {
            ++second;
        });
    });
    Run(0.25f);
    EXPECT_EQ(first, 1);
    EXPECT_TRUE(next.IsActive());
    world.Step(kFrame);  // the step started in the callback moves from the next frame on
    // One frame is a quarter of 0.25 s, so y is a quarter of the way to 4.
    EXPECT_NEAR(o.Transform().LocalPosition().y, 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(X(o), 2.0f);
    Run(1.0f);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(Tweens().ActiveCount(), 0);
}

TEST_F(TweenControlTest, EndedHandlesStayEndedWhenTheirRecordIsReused) {
    SceneObject& o = Make();
    // Lasts a single frame, so its record is free again for the next tween.
    Tween old = Tween::LocalMove(o, {1, 0, 0}, 0.0625f);
    world.Step(kFrame);
    EXPECT_FALSE(old.IsActive());
    Tween fresh = Tween::LocalMove(o, {2, 0, 0}, 1.0f);
    old.Pause();  // must not touch the new tween in the same record
    old.Kill();
    EXPECT_TRUE(fresh.IsPlaying());

    Tween empty;
    // Calls on a handle without a tween do nothing and can still be chained.
    empty.SetEase(Ease::Linear).SetLoops(2).OnComplete([] {}).Pause();
    EXPECT_FALSE(empty.IsActive());
}

TEST_F(TweenControlTest, PauseHoldsAndPlayResumes) {
    SceneObject& o = Make();
    Tween t = Tween::LocalMove(o, {1, 0, 0}, 1.0f).SetEase(Ease::Linear);
    Run(0.25f);
    t.Pause();
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    Run(1.0f);
    // The second spent paused does not count, so playing goes on from 0.25.
    EXPECT_NEAR(X(o), 0.25f, 1e-5f);
    t.Play();
    Run(0.5f);
    EXPECT_NEAR(X(o), 0.75f, 1e-5f);
}

TEST_F(TweenControlTest, RunsOnScaledTimeUnlessToldOtherwise) {
    SceneObject& game = Make("game");
    SceneObject& ui = Make("ui");
    Tween::LocalMove(game, {1, 0, 0}, 1.0f).SetEase(Ease::Linear);
    Tween::LocalMove(ui, {1, 0, 0}, 1.0f).SetEase(Ease::Linear).SetIgnoreTimeScale();
    engine::Time::SetTimeScale(0.0f);
    Run(0.5f);
    EXPECT_EQ(X(game), 0.0f);
    EXPECT_NEAR(X(ui), 0.5f, 1e-5f);
    // While frozen, other code may still place the object; the tween does not pin it.
    game.Transform().SetLocalPosition({-3, 0, 0});
    world.Step(kFrame);
    EXPECT_EQ(X(game), -3.0f);

    engine::Time::SetTimeScale(0.5f);
    Run(1.0f);
    // One second at half speed is half a play. The path still runs from the start at 0; from -3
    // the halfway point would be -1.
    EXPECT_NEAR(X(game), 0.5f, 1e-5f);
}

TEST_F(TweenControlTest, DelayWaitsAndReadsTheStartAfterIt) {
    SceneObject& o = Make();
    Tween::LocalMove(o, {10, 0, 0}, 0.5f).SetDelay(0.25f).SetEase(Ease::Linear);
    Run(0.125f);
    // Moving the object during the delay shows when the start is read: halfway from 6 to 10 is 8,
    // while halfway from 0 would be 5.
    o.Transform().SetLocalPosition({6, 0, 0});
    Run(0.125f);
    EXPECT_EQ(X(o), 6.0f);
    Run(0.25f);
    EXPECT_NEAR(X(o), 8.0f, 1e-5f);
}

TEST_F(TweenControlTest, DestroyedTargetEndsTheTweenWithoutItsCallback) {
    SceneObject& o = Make();
    SceneObject& owner = Make("owner");
    // On the heap, so that it can be deleted while its fade is still unfinished.
    auto opacity = std::make_unique<FakeValue<float>>(1.0f);
    bool called = false;
    Tween move = Tween::LocalMove(o, {1, 0, 0}, 1.0f).OnComplete([&] { called = true; });
    Tween shake = Tween::ShakePosition(o, 1.0f, {});
    Tween paused = Tween::Scale(o, 2.0f, 1.0f);
    // A paused tween does not advance, yet it must still end when its target goes.
    paused.Pause();
    // The fade writes to a value outside the object, so its life is tied to the owner passed along
    // with it.
    Tween fade = Tween::Fade(owner, *opacity, 0.0f, 1.0f).OnComplete([&] { called = true; });
    Run(0.25f);
    world.Destroy(&o);
    world.Destroy(&owner);
    world.Step(kFrame);  // destroyed at the end of this frame
    opacity.reset();     // the widget went with its object; the tween must not touch it again
    Run(1.0f);
    EXPECT_FALSE(called);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(shake.IsActive());
    EXPECT_FALSE(paused.IsActive());
    EXPECT_FALSE(fade.IsActive());
    EXPECT_EQ(Tweens().ActiveCount(), 0);
}

TEST_F(TweenControlTest, CallbacksMayKillOtherTweens) {
    SceneObject& a = Make("a");
    SceneObject& b = Make("b");
    Tween other = Tween::LocalMove(b, {1, 0, 0}, 1.0f);
    Tween::LocalMove(a, {1, 0, 0}, 0.25f).OnComplete([&] {
        other.Kill();
        // This runs while the tween on the first object is still completing, and after the other
        // one was killed, so the manager must cope with losing its tweens in the middle of a step.
        Tweens().KillAll();
    });
    Run(0.5f);
    EXPECT_FALSE(other.IsActive());
    EXPECT_EQ(Tweens().ActiveCount(), 0);
}

}  // namespace
