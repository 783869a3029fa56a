// Random ranges include both ends; a seed repeats its sequence.
#include "platform/engine/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>

namespace {

TEST(Random, IntegerRangesReachBothEndsAndNothingOutside) {
    struct Case {
        int lo, hi;
    };
    // Reversed ends, one value, and the ends of int where the span must not overflow.
    const Case cases[] = {
        {-2, 2}, {5, 1}, {3, 3}, {INT_MIN, INT_MIN + 2}, {INT_MAX - 2, INT_MAX},
    };
    engine::RandomGenerator r(42);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lo << ".." << c.hi);
        const int lo = std::min(c.lo, c.hi);
        const int hi = std::max(c.lo, c.hi);
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) seen.insert(r.Range(c.lo, c.hi));
        EXPECT_EQ(*seen.begin(), lo);
        EXPECT_EQ(*seen.rbegin(), hi);
        EXPECT_EQ(seen.size(), static_cast<size_t>(static_cast<long long>(hi) - lo + 1));
    }
    // The whole of int: a span of 2^32, both halves come out.
    std::set<bool> signs;
    for (int i = 0; i < 64; ++i) signs.insert(r.Range(INT_MIN, INT_MAX) < 0);
    EXPECT_EQ(signs.size(), 2u);
}

TEST(Random, FloatRangesReachBothEnds) {
    // Seeds whose first draw is the lowest and the highest step of the generator (found by
    // search; a change of generator must find them again).
    constexpr uint64_t kLowestFirst = 3054910;
    constexpr uint64_t kHighestFirst = 19333426;
    EXPECT_EQ(engine::RandomGenerator(kLowestFirst).Value(), 0.0f);
    EXPECT_EQ(engine::RandomGenerator(kHighestFirst).Value(), 1.0f);
    EXPECT_EQ(engine::RandomGenerator(kLowestFirst).Range(0.5f, 1.5f), 0.5f);
    EXPECT_EQ(engine::RandomGenerator(kHighestFirst).Range(0.5f, 1.5f), 1.5f);
    EXPECT_EQ(engine::RandomGenerator(kHighestFirst).Range(1.5f, 0.5f), 1.5f);
    engine::RandomGenerator r(7);
    for (int i = 0; i < 20000; ++i) {
        const float f = r.Range(-1.0f, 3.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 3.0f);
    }
}

TEST(Random, SameSeedSameSequence) {
    engine::Random::Seed(7);
    std::vector<int> first;
    for (int i = 0; i < 10; ++i) first.push_back(engine::Random::Range(0, 1000));
    engine::Random::Seed(7);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(engine::Random::Range(0, 1000), first[i]);
}

}  // namespace
