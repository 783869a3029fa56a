// Random ranges include both ends; a seed repeats its sequence.
#include "platform/engine/random.h"

#include <gtest/gtest.h>

#include <set>

TEST(Random, RangesIncludeBothEndsAndNothingOutside) {
    engine::RandomGenerator r(42);
    std::set<int> seen;
    for (int i = 0; i < 20000; ++i) {
        const int v = r.Range(-2, 2);
        ASSERT_GE(v, -2);
        ASSERT_LE(v, 2);
        seen.insert(v);
        const float f = r.Range(0.5f, 1.5f);
        ASSERT_GE(f, 0.5f);
        ASSERT_LE(f, 1.5f);
    }
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(r.Range(3, 3), 3);
    const int swapped = r.Range(5, 1);
    EXPECT_TRUE(swapped >= 1 && swapped <= 5);
    EXPECT_GE(r.Range(INT32_MIN, INT32_MAX), INT32_MIN);
}

TEST(Random, SameSeedSameSequence) {
    engine::Random::Seed(7);
    std::vector<int> first;
    for (int i = 0; i < 10; ++i) first.push_back(engine::Random::Range(0, 1000));
    engine::Random::Seed(7);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(engine::Random::Range(0, 1000), first[i]);
}
