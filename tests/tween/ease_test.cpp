/*
 * Pins the easing curves by their values at 0, one half and 1, checks which curve is the default,
 * and walks each curve in small steps to see that it never runs backwards.
 */
#include <gtest/gtest.h>

#include "platform/tween/ease.h"

namespace {

using engine::Ease;

struct EaseCase {
    Ease ease;
    float atHalf;
};

TEST(Ease, KeyPoints) {
    // The midpoints are worked by hand: OutQuad gives 1 - 0.5 * 0.5 = 0.75, and InQuart gives 0.5
    // to the fourth power, 0.0625.
    const EaseCase cases[] = {
        {Ease::Linear, 0.5f},
        {Ease::OutQuad, 0.75f},
        {Ease::InQuart, 0.0625f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_FLOAT_EQ(engine::EaseValue(c.ease, 0.0f), 0.0f);
        EXPECT_FLOAT_EQ(engine::EaseValue(c.ease, 0.5f), c.atHalf);
        EXPECT_FLOAT_EQ(engine::EaseValue(c.ease, 1.0f), 1.0f);
    }
}

TEST(Ease, DefaultIsOutQuad) {
    EXPECT_EQ(engine::kDefaultEase, Ease::OutQuad);
}

TEST(Ease, MonotonicOverTheUnitRange) {
    for (Ease ease : {Ease::Linear, Ease::OutQuad, Ease::InQuart}) {
        float last = 0.0f;
        for (int i = 1; i <= 100; ++i) {
            const float v = engine::EaseValue(ease, static_cast<float>(i) / 100.0f);
            EXPECT_GE(v, last);
            last = v;
        }
    }
}

}  // namespace
