#pragma once

#include <memory>
#include <vector>

#include "platform/render/components/renderer.h"
#include "platform/render/particle_simulation.h"

namespace engine {

void DescribeEnum(EnumBuilder<EmitterShape>& e);

/// Whether particles move with the emitter after they are born.
enum class ParticleSpace { Local = 0, World = 1 };
void DescribeEnum(EnumBuilder<ParticleSpace>& e);

/// One burst of the authored settings.
struct ParticleBurstDesc {
    float time = 0.0f;  ///< Seconds into the cycle.
    int count = 10;     ///< Particles emitted.
    static void Describe(TypeBuilder<ParticleBurstDesc>& t);
};

/// A CPU particle emitter drawn as camera-facing quads: continuous and burst emission, start
/// speed and lifetime ranges, size and colour over life, gravity. Runs on scaled game time.
class ParticleSystem : public Renderer {
  public:
    float duration = 5.0f;                    ///< Length of one cycle in seconds.
    bool looping = true;                      ///< Repeat the cycle.
    bool playOnAwake = true;                  ///< Start playing whenever switched on.
    float startDelay = 0.0f;                  ///< Seconds before the first cycle.
    glm::vec2 startLifetime{1.0f, 1.0f};      ///< Particle life range in seconds (min, max).
    glm::vec2 startSpeed{2.0f, 2.0f};         ///< Start speed range (min, max).
    float startSize = 0.5f;                   ///< Size at birth.
    float endSize = 0.5f;                     ///< Size at the end of life.
    Color startColor;                         ///< Colour at birth.
    Color endColor;                           ///< Colour at the end of life.
    float rateOverTime = 10.0f;               ///< Particles per second.
    std::vector<ParticleBurstDesc> bursts;    ///< Bursts of each cycle.
    int maxParticles = 1000;                  ///< Live particles at most.
    float gravityModifier = 0.0f;             ///< Multiplies gravity.
    float drag = 0.0f;                        ///< Fraction of speed lost per second.
    EmitterShape shape = EmitterShape::Cone;  ///< Emission shape (cone along +z).
    float shapeAngle = 25.0f;                 ///< Cone half angle (circle: lift) in degrees.
    float shapeRadius = 0.1f;                 ///< Cone base, sphere or circle radius.
    ParticleSpace simulationSpace = ParticleSpace::World;  ///< Where particles live.

    /// Length of one cycle in seconds (how long a one-shot effect lasts before its particles
    /// finish: add the longest lifetime).
    float Duration() const { return duration; }
    /// Starts emitting from the beginning of a cycle.
    void Play();
    /// Stops emitting; live particles finish unless `clear`.
    void Stop(bool clear = false);
    /// Removes every particle.
    void Clear();
    /// Emits `count` particles now.
    void Emit(int count);
    /// True while emitting.
    bool IsPlaying() const { return sim_ && sim_->IsEmitting(); }
    /// True while emitting or while particles live.
    bool IsAlive() const { return sim_ && sim_->IsAlive(); }
    /// Live particles.
    int ParticleCount() const { return sim_ ? int(sim_->Particles().size()) : 0; }
    ParticleSystem() : Renderer(kWorld | kSimulate) {}
    /// Advances the particles (the render service calls it once a frame).
    void Simulate(float dt) override;

    void Awake() override;
    void OnEnable() override;
    static void Describe(TypeBuilder<ParticleSystem>& t);

  protected:
    std::shared_ptr<engine::Material> DefaultMaterial() const override;
    void UpdateBounds(glm::mat4& model, Aabb& worldBounds) override;
    void AppendTo(ViewContext& context) override;

  private:
    ParticleSettings Settings() const;
    std::unique_ptr<ParticleSimulation> sim_;
};

}  // namespace engine
