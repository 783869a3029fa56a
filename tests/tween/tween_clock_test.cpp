/*
 * Drives the tween clock by hand with chosen frame times and checks what each advance reports. A
 * step carries the progress within the current play and flags for starting, restarting and
 * finishing, while the clock itself keeps the count of completed loops. Loops and delay are set
 * before the first advance. The cases cover frames that end exactly on a play, overshoot it or
 * span many plays.
 */
#include <gtest/gtest.h>

#include "platform/tween/tween_clock.h"

namespace {

using engine::TweenClock;

TEST(TweenClock, PlaysOnceAndFinishesExactlyAtItsDuration) {
    TweenClock clock(1.0f);
    auto step = clock.Advance(0.25f);
    EXPECT_TRUE(step.started);
    EXPECT_FLOAT_EQ(step.progress, 0.25f);
    step = clock.Advance(0.5f);
    EXPECT_FALSE(step.started);
    EXPECT_FALSE(step.finished);
    step = clock.Advance(0.25f);
    EXPECT_TRUE(step.finished);
    EXPECT_FLOAT_EQ(step.progress, 1.0f);
}

TEST(TweenClock, CountedLoopsRestartThenFinish) {
    TweenClock clock(1.0f);
    clock.SetLoops(3);
    // 1.25 s is one full play and a quarter of the second, so the extra time carries over instead
    // of being dropped.
    auto step = clock.Advance(1.25f);
    EXPECT_TRUE(step.restarted);
    EXPECT_FLOAT_EQ(step.progress, 0.25f);
    EXPECT_EQ(clock.CompletedLoops(), 1);
    step = clock.Advance(1.0f);
    EXPECT_FALSE(step.finished);
    EXPECT_EQ(clock.CompletedLoops(), 2);
    step = clock.Advance(0.75f);
    EXPECT_TRUE(step.finished);
    EXPECT_FLOAT_EQ(step.progress, 1.0f);
}

TEST(TweenClock, LongFrameSkipsSeveralLoopsButNotPastTheLast) {
    TweenClock clock(0.1f);
    clock.SetLoops(4);
    // 10 s would cover 100 plays of 0.1 s, but the count stops at the 4 asked for.
    EXPECT_TRUE(clock.Advance(10.0f).finished);
    EXPECT_EQ(clock.CompletedLoops(), 4);
}

TEST(TweenClock, EndlessNeverFinishes) {
    TweenClock clock(0.5f);
    clock.SetLoops(-1);
    for (int i = 0; i < 1000; ++i) {
        const auto step = clock.Advance(0.2f);
        ASSERT_FALSE(step.finished);
        ASSERT_GE(step.progress, 0.0f);
        ASSERT_LT(step.progress, 1.0f);
    }
    // 1000 advances of 0.2 s make 200 s, which is 400 plays of 0.5 s.
    EXPECT_EQ(clock.CompletedLoops(), 400);
    EXPECT_FALSE(clock.Advance(1.0e6f).finished);
}

TEST(TweenClock, DelayHoldsTheStartAndCarriesTheRest) {
    TweenClock clock(1.0f);
    clock.SetDelay(0.5f);
    EXPECT_FALSE(clock.Advance(0.4f).running);
    // The first 0.1 s of this frame uses up the delay, and the other 0.2 s already counts as play.
    const auto step = clock.Advance(0.3f);
    EXPECT_TRUE(step.started);
    EXPECT_NEAR(step.progress, 0.2f, 1e-6f);
}

TEST(TweenClock, ZeroDurationAndOddInput) {
    TweenClock instant(0.0f);
    auto step = instant.Advance(0.0f);
    EXPECT_TRUE(step.finished);
    EXPECT_FLOAT_EQ(step.progress, 1.0f);

    TweenClock endlessInstant(0.0f);
    endlessInstant.SetLoops(-1);
    // Any number of plays without length fits into one frame, so the advance must return without
    // counting to an end.
    EXPECT_FALSE(endlessInstant.Advance(1.0f).finished);

    TweenClock backwards(1.0f);
    // A negative frame time must not push progress below 0.
    EXPECT_FLOAT_EQ(backwards.Advance(-5.0f).progress, 0.0f);

    TweenClock negativeLoops(1.0f);
    negativeLoops.SetLoops(-7);  // any negative count means endless
    EXPECT_EQ(negativeLoops.Loops(), -1);
    TweenClock zeroLoops(1.0f);
    zeroLoops.SetLoops(0);  // plays once, like 1
    EXPECT_TRUE(zeroLoops.Advance(1.0f).finished);
}

}  // namespace
