/*
 * Samples shake offsets directly over progress 0 to 1, with no world or tween involved. A shake is
 * built from its settings and a seed, then asked for its offset at rising progress. The tests hold
 * it to its strength limit, to zero at both ends, to shrinking peaks when it fades and to the
 * requested number of swings, and they show that the seed fixes the whole path.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/tween/shake.h"

namespace {

using engine::ShakeOffsets;
using engine::ShakeSettings;

constexpr int kSamples = 2000;

float At(int i) {
    return static_cast<float>(i) / kSamples;
}

TEST(ShakeOffsets, StaysWithinStrength) {
    for (bool fade : {true, false}) {
        // Equal strength on all axes limits the length of the offset, not just each axis: 0.5
        // everywhere allows a length of 0.5.
        ShakeOffsets uniform(ShakeSettings{glm::vec3(0.5f), 10, 90.0f, fade}, 7);
        // Unequal strengths limit each axis by itself, and a strength of 0 must leave that axis at
        // exactly 0.
        ShakeOffsets perAxis(ShakeSettings{{2.0f, 0.0f, 0.25f}, 10, 180.0f, fade}, 7);
        for (int i = 0; i <= kSamples; ++i) {
            EXPECT_LE(glm::length(uniform.Sample(At(i))), 0.5f + 1e-5f);
            const glm::vec3 o = perAxis.Sample(At(i));
            EXPECT_LE(std::abs(o.x), 2.0f + 1e-5f);
            EXPECT_EQ(o.y, 0.0f);
            EXPECT_LE(std::abs(o.z), 0.25f + 1e-5f);
        }
    }
}

TEST(ShakeOffsets, StartsAndEndsAtZero) {
    for (bool fade : {true, false}) {
        ShakeOffsets shake(ShakeSettings{glm::vec3(1.0f), 6, 90.0f, fade}, 3);
        EXPECT_EQ(shake.Sample(0.0f), glm::vec3(0.0f));
        EXPECT_EQ(shake.Sample(1.0f), glm::vec3(0.0f));
    }
}

TEST(ShakeOffsets, FadeOutShrinksThePeaks) {
    ShakeOffsets shake(ShakeSettings{glm::vec3(1.0f), 4, 90.0f, true}, 11);
    // Peaks sit at the ends of the first four of five equal segments.
    float last = 2.0f;
    for (int k = 1; k <= 4; ++k) {
        const float peak = glm::length(shake.Sample(static_cast<float>(k) / 5.0f));
        // The lengths expected for k = 1 to 4 are 1, 0.75, 0.5 and 0.25.
        EXPECT_NEAR(peak, (5.0f - static_cast<float>(k)) / 4.0f, 1e-4f);
        EXPECT_LT(peak, last);
        last = peak;
    }
}

TEST(ShakeOffsets, VibratoIsTheNumberOfSwings) {
    for (int vibrato : {1, 3, 10}) {
        // Without randomness every swing goes straight back along one line.
        ShakeOffsets shake(ShakeSettings{glm::vec3(1.0f), vibrato, 0.0f, false}, 5);
        // Halfway through the first segment the offset is not zero, so it can be normalized; with
        // 3 vibrations that is progress 0.125.
        const glm::vec3 axis = glm::normalize(shake.Sample(0.5f / (vibrato + 1)));
        int peaks = 0;
        float prev = 0.0f;
        float slope = 0.0f;
        for (int i = 1; i <= kSamples; ++i) {
            const float v = glm::dot(shake.Sample(At(i)), axis);
            const float d = v - prev;
            // A peak is a change of sign in the slope. The final return to zero has no turn after
            // it, so it adds none.
            if (d * slope < 0.0f) ++peaks;
            // Flat steps keep the last slope, so a turn is still seen across two equal samples.
            if (d != 0.0f) slope = d;
            prev = v;
        }
        EXPECT_EQ(peaks, vibrato) << "vibrato " << vibrato;
        EXPECT_EQ(shake.Vibrations(), vibrato);
    }
}

TEST(ShakeOffsets, SameSeedSameShakeAndRestartRepeats) {
    const ShakeSettings settings{glm::vec3(1.0f), 8, 120.0f, true};
    ShakeOffsets a(settings, 42);
    ShakeOffsets b(settings, 42);
    ShakeOffsets other(settings, 43);
    bool differs = false;
    glm::vec3 firstPass[50];
    for (int i = 0; i < 50; ++i) {
        firstPass[i] = a.Sample(i / 50.0f);
        EXPECT_EQ(firstPass[i], b.Sample(i / 50.0f));
        differs = differs || other.Sample(i / 50.0f) != firstPass[i];
    }
    EXPECT_TRUE(differs);
    a.Restart();
    for (int i = 0; i < 50; ++i) EXPECT_EQ(a.Sample(i / 50.0f), firstPass[i]);
    // Sampling backwards replays from the start and still matches.
    EXPECT_EQ(a.Sample(0.1f), b.Sample(0.1f));
}

}  // namespace
