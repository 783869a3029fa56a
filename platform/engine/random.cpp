/*
 * Turns one 64-bit seed into a repeatable stream of 32-bit draws and shapes these into integers
 * and floats. Seed fills the four state words, Next advances them, and the range methods draw
 * through Next, so the order of calls decides which value a caller gets. The Random functions
 * share one static generator, which runs from the default seed until it is reseeded.
 */
#include "platform/engine/random.h"

#include <utility>

namespace engine {
namespace {

uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint32_t Rotl(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

}  // namespace

void RandomGenerator::Seed(uint64_t seed) {
    uint64_t x = seed;
    const uint64_t a = SplitMix(x);
    const uint64_t b = SplitMix(x);
    s_[0] = static_cast<uint32_t>(a);
    s_[1] = static_cast<uint32_t>(a >> 32);
    s_[2] = static_cast<uint32_t>(b);
    s_[3] = static_cast<uint32_t>(b >> 32);
    // An all-zero state would give zeros forever, as shifts, xors and rotations of zero stay zero.
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

uint32_t RandomGenerator::Next() {
    const uint32_t result = Rotl(s_[1] * 5, 7) * 9;
    const uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 11);
    return result;
}

int RandomGenerator::Range(int lo, int hi) {
    if (lo > hi) std::swap(lo, hi);
    // Widened to 64 bits because hi - lo can overflow int.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;
    // Rejection keeps every value equally likely.
    const uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
    // For 1 to 6, span is 6 and 2^32 % 6 is 4, so the 4 highest draws are thrown away; for the
    // full int range span is 2^32 and no draw is.
    uint64_t r;
    do {
        r = Next();
    } while (span <= (uint64_t{1} << 32) && r >= limit);
    return static_cast<int>(lo + static_cast<int64_t>(r % span));
}

float RandomGenerator::Value() {
    // 24 random bits over 2^24 - 1 steps, so both 0 and 1 can come out.
    return static_cast<float>(Next() >> 8) / static_cast<float>((1u << 24) - 1);
}

float RandomGenerator::Range(float lo, float hi) {
    if (lo > hi) std::swap(lo, hi);
    const float v = lo + (hi - lo) * Value();
    // Rounding in the sum can land just above hi.
    return v > hi ? hi : v;
}

namespace Random {
RandomGenerator& Shared() {
    static RandomGenerator generator;
    return generator;
}
void Seed(uint64_t seed) {
    Shared().Seed(seed);
}
int Range(int lo, int hi) {
    return Shared().Range(lo, hi);
}
float Range(float lo, float hi) {
    return Shared().Range(lo, hi);
}
float Value() {
    return Shared().Value();
}
}  // namespace Random

}  // namespace engine
