#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

namespace engine {

/// How a shake moves: the authored values of a position or scale shake.
struct ShakeSettings {
    glm::vec3 strength{1.0f};  ///< largest offset on each axis
    int vibrato = 10;          ///< number of vibrations (offset peaks) over the whole shake
    float randomness = 90.0f;  ///< degrees a vibration may stray from straight back (0..180)
    bool fadeOut = true;       ///< peaks shrink to nothing towards the end
};

/// Offsets of one shake over its progress 0..1: `vibrato` peaks, each roughly opposite the last,
/// then back to zero at the end. Deterministic for a seed; sampling forward costs no allocation.
class ShakeOffsets {
  public:
    ShakeOffsets() = default;
    /// A shake with these settings whose random directions come from `seed`.
    ShakeOffsets(const ShakeSettings& settings, std::uint64_t seed);

    /// Starts the same sequence again from the beginning.
    void Restart();
    /// Switches to the sequence of another seed, from the beginning.
    void Reseed(std::uint64_t seed);
    /// Offset at progress p in [0, 1]; cheapest when p only grows between restarts.
    glm::vec3 Sample(float p);
    /// Number of peaks in the sequence.
    int Vibrations() const { return vibrations_; }

  private:
    void NextPeak();
    float NextUnit();
    glm::vec3 RandomDirection();

    glm::vec3 strength_{0.0f};
    float randomness_ = 0.0f;
    int vibrations_ = 1;
    bool fadeOut_ = false;
    std::uint64_t seed_ = 0;
    std::uint64_t state_ = 0;
    int segment_ = 0;  // segment k runs from peak k-1 to peak k; the last one returns to zero
    glm::vec3 direction_{0.0f};
    glm::vec3 from_{0.0f};
    glm::vec3 to_{0.0f};
};

}  // namespace engine
