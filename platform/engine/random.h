#pragma once
// Random numbers in ranges that include both ends; seedable for tests and replays.

#include <cstdint>

namespace engine {

/// A small fast generator (xoshiro128**); the same seed gives the same sequence everywhere.
class RandomGenerator {
  public:
    explicit RandomGenerator(uint64_t seed = 0x9E3779B97F4A7C15ull) { Seed(seed); }
    /// Restarts the sequence from a seed.
    void Seed(uint64_t seed);
    /// An integer in [lo, hi], both included (the ends may come in either order).
    int Range(int lo, int hi);
    /// A float in [lo, hi], both included (the ends may come in either order).
    float Range(float lo, float hi);
    /// A float in [0, 1].
    float Value();
    /// 32 random bits.
    uint32_t Next();

  private:
    uint32_t s_[4];
};

/// The game's shared generator.
namespace Random {
/// Reseeds the shared generator (--seed).
void Seed(uint64_t seed);
/// An integer in [lo, hi], both included.
int Range(int lo, int hi);
/// A float in [lo, hi], both included.
float Range(float lo, float hi);
/// A float in [0, 1].
float Value();
/// The shared generator itself.
RandomGenerator& Shared();
}  // namespace Random

}  // namespace engine
