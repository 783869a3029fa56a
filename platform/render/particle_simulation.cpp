/*
 * Simulates the particles of one emitter on the CPU and turns them into quads and bounds. Simulate
 * first ages and moves the living, then spends the rest of the step on the start delay and on
 * emission cycles, which spawn through RunCycle, Emit and EmitOne. All randomness comes from one
 * generator state, so the number and order of random draws shape each later particle. Positions
 * are in world or emitter space depending on `worldSpace`, and the same flag decides whether
 * output applies the emitter matrix.
 */
#include "platform/render/particle_simulation.h"

#include <algorithm>

#include <glm/gtc/constants.hpp>

#include "platform/render/bounds.h"

namespace engine {
namespace {

constexpr float kGravity = 9.81f;

}  // namespace

// A xorshift state of zero would stay zero for good, so seed 0 is replaced by 1.
ParticleSimulation::ParticleSimulation(ParticleSettings settings, uint32_t seed)
    : settings_(std::move(settings)), rng_(seed ? seed : 1) {}

float ParticleSimulation::Random01() {
    // xorshift32: cheap, and the same sequence on every machine.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits fit a float exactly, so the result reaches 0 but stays below 1.
    return float(rng_ >> 8) / float(1u << 24);
}

void ParticleSimulation::Play() {
    // Calling this while emitting changes nothing; after a Stop it begins again, start delay
    // included.
    if (emitting_) return;
    emitting_ = true;
    delayLeft_ = std::max(0.0f, settings_.startDelay);
    cycleTime_ = 0.0f;
    emitDebt_ = 0.0f;
}

void ParticleSimulation::Stop(bool clear) {
    emitting_ = false;
    if (clear) particles_.clear();
}

void ParticleSimulation::EmitOne(const glm::mat4& world) {
    if (int(particles_.size()) >= std::max(0, settings_.maxParticles)) return;
    const ParticleSettings& s = settings_;
    glm::vec3 dir(0, 0, 1), pos(0.0f);
    switch (s.shape) {
        case EmitterShape::Point: {
            const float z = Range(-1.0f, 1.0f), a = Range(0.0f, glm::two_pi<float>());
            // A uniform z with a uniform angle spreads directions evenly over the sphere, without
            // crowding at the poles.
            const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
            dir = {r * std::cos(a), r * std::sin(a), z};
            break;
        }
        case EmitterShape::Sphere: {
            const float z = Range(-1.0f, 1.0f), a = Range(0.0f, glm::two_pi<float>());
            const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
            dir = {r * std::cos(a), r * std::sin(a), z};
            // Volume grows with the cube of the radius, so the cube root fills the ball evenly: a
            // draw of 0.125 lands at half the radius.
            pos = dir * (s.shapeRadius * std::cbrt(Random01()));
            break;
        }
        case EmitterShape::Cone: {
            // Uniform over the cone's cap: cos(theta) between cos(angle) and 1.
            const float cosMax = std::cos(glm::radians(std::clamp(s.shapeAngle, 0.0f, 90.0f)));
            const float cosT = Range(cosMax, 1.0f), a = Range(0.0f, glm::two_pi<float>());
            const float sinT = std::sqrt(std::max(0.0f, 1.0f - cosT * cosT));
            dir = {sinT * std::cos(a), sinT * std::sin(a), cosT};
            // The square root spreads starts evenly over the base disc. The angle is shared with
            // the direction, so particles lean away from the axis on the side where they start.
            const float r = s.shapeRadius * std::sqrt(Random01());
            pos = {r * std::cos(a), r * std::sin(a), 0.0f};
            break;
        }
        case EmitterShape::Circle: {
            const float a = Range(0.0f, glm::two_pi<float>());
            const float lift = glm::radians(std::clamp(s.shapeAngle, 0.0f, 90.0f)) * Random01();
            const glm::vec2 out(std::cos(a), std::sin(a));
            pos = {out * s.shapeRadius, 0.0f};
            dir = {out * std::cos(lift), std::sin(lift)};
            break;
        }
    }
    Particle p;
    // The floor keeps the lifetime above zero, because AppendBillboards divides by it. A maximum
    // below the minimum counts as equal to it.
    p.lifetime = std::max(1e-3f, Range(s.lifetimeMin, std::max(s.lifetimeMin, s.lifetimeMax)));
    const float speed = Range(s.speedMin, std::max(s.speedMin, s.speedMax));
    if (s.worldSpace) {
        p.position = glm::vec3(world * glm::vec4(pos, 1.0f));
        // The 3x3 part leaves out the emitter's translation, and normalizing removes its scale, so
        // speed stays in world units.
        p.velocity = glm::normalize(glm::mat3(world) * dir) * speed;
    } else {
        p.position = pos;
        p.velocity = dir * speed;
    }
    particles_.push_back(p);
}

void ParticleSimulation::Emit(int count, const glm::mat4& world) {
    for (int i = 0; i < count; ++i) EmitOne(world);
}

void ParticleSimulation::RunCycle(float from, float to, const glm::mat4& world) {
    for (const ParticleBurst& b : settings_.bursts)
        if (b.time >= from && b.time < to) Emit(b.count, world);
    // Fractions of a particle carry over between steps. At 10 per second and steps of 0.016 s the
    // debt grows by 0.16, so the seventh step reaches 1.12, emits one and keeps 0.12.
    emitDebt_ += std::max(0.0f, settings_.rateOverTime) * (to - from);
    const int n = int(emitDebt_);
    emitDebt_ -= float(n);
    Emit(n, world);
}

void ParticleSimulation::Simulate(float dt, const glm::mat4& world) {
    if (dt <= 0.0f) return;
    const ParticleSettings& s = settings_;
    // Age and move what lives; the dead are swapped out without keeping order.
    const glm::vec3 gravity(0.0f, -kGravity * s.gravity, 0.0f);
    // Clamped at zero so that strong drag or a long step halts a particle instead of reversing it.
    // Drag 2 with a step of 0.1 keeps 0.8 of the velocity.
    const float keep = std::max(0.0f, 1.0f - s.drag * dt);
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle takes this slot and `i` stays put, so the moved one is still aged
            // and moved in this step.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
        ++i;
    }
    if (!emitting_) return;
    float left = dt;
    if (delayLeft_ > 0.0f) {
        // The delay uses up only its share of the step: 0.05 s of delay in a step of 0.08 s leaves
        // 0.03 s for emission.
        const float used = std::min(delayLeft_, left);
        delayLeft_ -= used;
        left -= used;
        if (delayLeft_ > 0.0f) return;
    }
    const float duration = std::max(s.duration, 1e-3f);
    // One long step may cross cycle ends. With a duration of 1, a cycle time of 0.9 and 0.25 s
    // left, it runs 0.1 s, wraps to zero, then runs 0.15 s.
    while (left > 0.0f && emitting_) {
        const float step = std::min(left, duration - cycleTime_);
        // A burst at time 0 fires as the cycle begins, even with a zero-length first step.
        RunCycle(cycleTime_, cycleTime_ + step + (cycleTime_ == 0.0f ? 1e-6f : 0.0f), world);
        cycleTime_ += step;
        left -= step;
        if (cycleTime_ >= duration) {
            if (s.looping)
                cycleTime_ = 0.0f;
            else
                emitting_ = false;
        }
    }
}

void ParticleSimulation::AppendBillboards(const glm::mat4& world, const glm::vec3& right,
                                          const glm::vec3& up,
                                          std::vector<ColorVertex>& out) const {
    const ParticleSettings& s = settings_;
    for (const Particle& p : particles_) {
        const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        const float half = 0.5f * glm::mix(s.startSize, s.endSize, t);
        const glm::vec4 color = glm::mix(s.startColor, s.endColor, t);
        const glm::vec3 c = s.worldSpace ? p.position : glm::vec3(world * glm::vec4(p.position, 1));
        const glm::vec3 r = right * half, u = up * half;
        const ColorVertex a{c - r - u, {0, 0}, color}, b{c + r - u, {1, 0}, color};
        const ColorVertex d{c + r + u, {1, 1}, color}, e{c - r + u, {0, 1}, color};
        // Two triangles share the diagonal from bottom left to top right, six vertices in all,
        // since there is no index list.
        out.insert(out.end(), {a, b, d, a, d, e});
    }
}

Aabb ParticleSimulation::ParticleBounds(const glm::mat4& world) const {
    // The box starts as a point at the emitter, so it is valid without particles and includes the
    // emitter's origin.
    const glm::vec3 origin(world[3]);
    Aabb box{origin, origin};
    // Size runs linearly between start and end, so the larger of the two covers a particle at any
    // age.
    const float half = 0.5f * std::max(settings_.startSize, settings_.endSize);
    for (const Particle& p : particles_) {
        const glm::vec3 c =
            settings_.worldSpace ? p.position : glm::vec3(world * glm::vec4(p.position, 1));
        Encapsulate(box, Aabb{c - half, c + half});
    }
    return box;
}

}  // namespace engine
