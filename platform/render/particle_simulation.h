#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/render_frame.h"

namespace engine {

/// Where new particles start and which way they fly. Circle starts them on a ring of the
/// shape radius in the emitter's xy plane, flying outwards, raised towards +z by up to the
/// shape angle (a shock wave along the ground when the emitter's +z points up).
enum class EmitterShape { Point, Sphere, Cone, Circle };

/// A number of particles emitted at one moment of the emitter's cycle.
struct ParticleBurst {
    float time = 0.0f;  ///< Seconds after the cycle starts.
    int count = 10;     ///< Particles emitted.
};

/// Authored settings of a particle emitter.
struct ParticleSettings {
    float duration = 5.0f;              ///< Length of one emission cycle in seconds.
    bool looping = true;                ///< Start a new cycle when one ends.
    float startDelay = 0.0f;            ///< Seconds before the first cycle starts.
    float lifetimeMin = 1.0f;           ///< Shortest particle life in seconds.
    float lifetimeMax = 1.0f;           ///< Longest particle life in seconds.
    float speedMin = 2.0f;              ///< Slowest start speed (units per second).
    float speedMax = 2.0f;              ///< Fastest start speed.
    float startSize = 0.5f;             ///< Size (width of the quad) at birth.
    float endSize = 0.5f;               ///< Size at the end of life (linear in between).
    glm::vec4 startColor{1.0f};         ///< Colour at birth.
    glm::vec4 endColor{1.0f};           ///< Colour at the end of life (linear in between).
    float rateOverTime = 10.0f;         ///< Continuous emission, particles per second.
    std::vector<ParticleBurst> bursts;  ///< Bursts of each cycle.
    int maxParticles = 1000;            ///< Particles alive at most; further emission is dropped.
    float gravity = 0.0f;               ///< Multiplies gravity (9.81 down).
    float drag = 0.0f;                  ///< Fraction of speed lost per second.
    EmitterShape shape = EmitterShape::Cone;  ///< Emission shape.
    float shapeAngle = 25.0f;  ///< Cone: half angle in degrees around the emitter's +z.
    float shapeRadius = 0.1f;  ///< Cone base, sphere or circle radius.
    bool worldSpace = true;    ///< Particles stay where emitted when the emitter moves.
};

/// One live particle.
struct Particle {
    glm::vec3 position{0.0f};  ///< World position (or emitter-local when not world space).
    glm::vec3 velocity{0.0f};  ///< Units per second.
    float age = 0.0f;          ///< Seconds since birth.
    float lifetime = 1.0f;     ///< Seconds it lives.
};

/// CPU simulation of one emitter: cycles, continuous and burst emission, motion and ageing.
/// Deterministic for a given seed and sequence of steps.
class ParticleSimulation {
  public:
    /// A stopped emitter with the given settings and random seed.
    explicit ParticleSimulation(ParticleSettings settings = {}, uint32_t seed = 1);

    /// The settings (changes apply to new particles).
    ParticleSettings& Settings() { return settings_; }
    /// The settings.
    const ParticleSettings& Settings() const { return settings_; }
    /// Starts (or restarts after Stop) emitting from the beginning of a cycle.
    void Play();
    /// Stops emitting; live particles finish their lives unless `clear` removes them now.
    void Stop(bool clear = false);
    /// Removes every particle.
    void Clear() { particles_.clear(); }
    /// True while emitting.
    bool IsEmitting() const { return emitting_; }
    /// True while emitting or while particles are alive.
    bool IsAlive() const { return emitting_ || !particles_.empty(); }
    /// Seconds into the current cycle.
    float Time() const { return cycleTime_; }
    /// Emits `count` particles now (whether playing or not).
    void Emit(int count, const glm::mat4& emitterWorld);
    /// Advances by `dt` seconds: ages and moves particles, emits what the cycle asks.
    void Simulate(float dt, const glm::mat4& emitterWorld);
    /// The live particles.
    const std::vector<Particle>& Particles() const { return particles_; }
    /// Appends camera-facing quads (two triangles each) of the live particles.
    void AppendBillboards(const glm::mat4& emitterWorld, const glm::vec3& cameraRight,
                          const glm::vec3& cameraUp, std::vector<ColorVertex>& out) const;
    /// World-space box around the live particles (their sizes included).
    Aabb ParticleBounds(const glm::mat4& emitterWorld) const;

  private:
    float Random01();
    float Range(float lo, float hi) { return lo + (hi - lo) * Random01(); }
    void EmitOne(const glm::mat4& emitterWorld);
    void RunCycle(float from, float to, const glm::mat4& emitterWorld);

    ParticleSettings settings_;
    std::vector<Particle> particles_;
    uint32_t rng_;
    bool emitting_ = false;
    float delayLeft_ = 0.0f;
    float cycleTime_ = 0.0f;
    float emitDebt_ = 0.0f;
};

}  // namespace engine
