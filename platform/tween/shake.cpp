/*
 * Builds a shake as straight lines between random peaks, made one at a time from a seeded
 * generator. Restart sets up the first segment, and Sample calls NextPeak until it reaches the
 * segment for the given progress. The peaks depend on the order of draws from state_, so adding or
 * moving a draw changes what a seed produces.
 */
#include "platform/tween/shake.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

// splitmix64: tiny, fast and good enough to scatter shake directions.
std::uint64_t NextBits(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

ShakeOffsets::ShakeOffsets(const ShakeSettings& settings, std::uint64_t seed)
    : strength_(glm::abs(settings.strength)),
      randomness_(std::clamp(settings.randomness, 0.0f, 180.0f)),
      vibrations_(std::max(1, settings.vibrato)),
      fadeOut_(settings.fadeOut),
      seed_(seed) {
    // Runs last because it draws from the seed and scales by the strength set above. The minimum
    // of one vibration also keeps NextPeak from dividing by zero.
    Restart();
}

void ShakeOffsets::Restart() {
    // The state is reset before RandomDirection draws from it, or the sequence would not repeat.
    state_ = seed_;
    segment_ = 0;
    direction_ = RandomDirection();
    from_ = glm::vec3(0.0f);
    to_ = direction_ * strength_;
}

void ShakeOffsets::Reseed(std::uint64_t seed) {
    seed_ = seed;
    Restart();
}

glm::vec3 ShakeOffsets::Sample(float p) {
    // One segment more than there are peaks, for the return to zero. With 10 vibrations, p = 0.5
    // gives position 5.5, halfway through segment 5; p = 1 is held in segment 10 at its end.
    const int segments = vibrations_ + 1;
    const float position = std::clamp(p, 0.0f, 1.0f) * static_cast<float>(segments);
    const int target = std::min(static_cast<int>(position), vibrations_);
    // Segments are made forwards only, so going back means replaying from the seed.
    if (target < segment_) Restart();
    while (segment_ < target) NextPeak();
    const float local = std::clamp(position - static_cast<float>(segment_), 0.0f, 1.0f);
    return from_ + (to_ - from_) * local;
}

void ShakeOffsets::NextPeak() {
    ++segment_;
    from_ = to_;
    if (segment_ >= vibrations_) {
        to_ = glm::vec3(0.0f);
        return;
    }
    // Swing back through the centre, straying up to `randomness_` degrees from straight back.
    const glm::vec3 back = -direction_;
    glm::vec3 side = RandomDirection();
    // Removing the part along `back` leaves a perpendicular, so the cosine and sine below turn by
    // exactly `angle`.
    side -= back * glm::dot(side, back);
    const float sideLength = glm::length(side);
    if (sideLength > 1.0e-4f) {
        const float angle = randomness_ * NextUnit() * (kPi / 180.0f);
        direction_ = glm::normalize(back * std::cos(angle) + (side / sideLength) * std::sin(angle));
    } else {
        // The random direction was almost parallel to `back` and gives no usable perpendicular.
        direction_ = back;
    }
    // With 10 vibrations the first peak, set in Restart, has full strength, the next 0.9 and the
    // last 0.1.
    const float amplitude =
        fadeOut_ ? static_cast<float>(vibrations_ - segment_) / static_cast<float>(vibrations_)
                 : 1.0f;
    to_ = direction_ * amplitude * strength_;
}

float ShakeOffsets::NextUnit() {
    // Keeps the top 24 bits, which a float holds exactly, and divides by 2^24, so the result stays
    // below 1.
    return static_cast<float>(NextBits(state_) >> 40) * (1.0f / 16777216.0f);
}

// A uniform height z and a uniform angle spread directions evenly over the sphere.
glm::vec3 ShakeOffsets::RandomDirection() {
    const float z = NextUnit() * 2.0f - 1.0f;
    const float phi = NextUnit() * 2.0f * kPi;
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(phi), r * std::sin(phi), z};
}

}  // namespace engine
