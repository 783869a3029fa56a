/*
 * Checks the particle simulation and the line ribbon by their numbers alone, with no back end. The
 * particle tests fill in settings, start a simulation with Play() or Emit(), move it on in fixed
 * steps and compare counts, positions and colours with values worked out by hand. Settings a test
 * leaves out keep their defaults.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/render/line_geometry.h"
#include "platform/render/particle_simulation.h"

namespace engine {
namespace {

const glm::mat4 kOrigin(1.0f);

// Steps until the given time is covered. The small margin keeps rounding in the summed t from
// adding a step: 0.4 seconds at 0.02 is meant to be 20 steps.
void Advance(ParticleSimulation& sim, float seconds, float dt = 0.02f) {
    for (float t = 0; t < seconds - 1e-4f; t += dt) sim.Simulate(dt, kOrigin);
}

TEST(Particles, BurstEmitsOnceAndParticlesDieAfterTheirLifetime) {
    ParticleSettings s;
    s.rateOverTime = 0;
    s.bursts = {{0.0f, 30}};
    s.duration = 1.0f;
    s.looping = false;
    s.lifetimeMin = s.lifetimeMax = 0.5f;
    ParticleSimulation sim(s);
    sim.Play();
    sim.Simulate(0.02f, kOrigin);
    EXPECT_EQ(sim.Particles().size(), 30u);
    // Now at 0.42 s, inside the 0.5 s lifetime; the next call reaches 0.62 s, past it, and the
    // last one 1.12 s, past the one-second cycle.
    Advance(sim, 0.4f);
    EXPECT_EQ(sim.Particles().size(), 30u);
    Advance(sim, 0.2f);
    EXPECT_TRUE(sim.Particles().empty());
    EXPECT_TRUE(sim.IsEmitting()) << "the one-second cycle is not over yet";
    Advance(sim, 0.5f);
    EXPECT_FALSE(sim.IsAlive());
}

TEST(Particles, ContinuousRateAndLoopingBursts) {
    ParticleSettings s;
    s.rateOverTime = 50;
    // Longer than the run, so nothing dies and the count equals what was emitted.
    s.lifetimeMin = s.lifetimeMax = 10.0f;
    s.duration = 0.5f;
    // Burst times count from the start of each cycle, so with a 0.5 s cycle this one fires at 0.25
    // s and 0.75 s.
    s.bursts = {{0.25f, 5}};
    ParticleSimulation sim(s);
    sim.Play();
    Advance(sim, 1.0f);
    // 50 per second for one second plus one burst in each of the two cycles.
    EXPECT_NEAR(double(sim.Particles().size()), 60.0, 1.0);
}

TEST(Particles, MaxParticlesDelayAndStop) {
    ParticleSettings s;
    s.rateOverTime = 1000;
    s.maxParticles = 20;
    s.startDelay = 0.5f;
    ParticleSimulation sim(s);
    sim.Play();
    Advance(sim, 0.4f);
    EXPECT_TRUE(sim.Particles().empty()) << "still in the start delay";
    Advance(sim, 0.3f);
    // At 0.7 s emission has run for 0.2 s, enough for about 200 particles, so the limit of 20
    // decides.
    EXPECT_EQ(sim.Particles().size(), 20u);
    sim.Stop(true);
    EXPECT_FALSE(sim.IsAlive());
}

TEST(Particles, SpeedGravityAndColourOverLife) {
    ParticleSettings s;
    s.rateOverTime = 0;
    // With no angle and no radius the particle starts at the origin and flies straight along z.
    s.shapeAngle = 0;
    s.shapeRadius = 0;
    s.speedMin = s.speedMax = 4.0f;
    s.gravity = 1.0f;
    s.lifetimeMin = s.lifetimeMax = 2.0f;
    s.startColor = {1, 0, 0, 1};
    s.endColor = {0, 0, 1, 0};
    ParticleSimulation sim(s);
    sim.Emit(1, kOrigin);
    // Adding up gravity in steps is off by about 9.81 * dt / 2 after one second: 0.098 with the
    // default step, too much for the tolerance below, but 0.005 with this one.
    Advance(sim, 1.0f, 0.001f);
    const Particle& p = sim.Particles().at(0);
    EXPECT_NEAR(p.position.z, 4.0f, 0.01f);
    EXPECT_NEAR(p.position.y, -0.5f * 9.81f, 0.02f);
    std::vector<ColorVertex> quads;
    sim.AppendBillboards(kOrigin, {1, 0, 0}, {0, 1, 0}, quads);
    ASSERT_EQ(quads.size(), 6u);
    // One second is half of the two-second life, so red and alpha are both halfway from 1 to 0.
    EXPECT_NEAR(quads[0].color.r, 0.5f, 0.01f);
    EXPECT_NEAR(quads[0].color.a, 0.5f, 0.01f);
}

TEST(Particles, CircleStartsOnTheRingFlyingOutwardsAndUpToItsLift) {
    ParticleSettings s;
    s.shape = EmitterShape::Circle;
    s.shapeRadius = 2.0f;
    s.shapeAngle = 20.0f;
    s.speedMin = s.speedMax = 3.0f;
    ParticleSimulation sim(s, 11);
    sim.Emit(200, kOrigin);
    float highest = 0;
    for (const Particle& p : sim.Particles()) {
        EXPECT_NEAR(glm::length(glm::vec2(p.position)), 2.0f, 1e-4f);
        EXPECT_NEAR(p.position.z, 0.0f, 1e-6f);
        const glm::vec2 flat(p.velocity);
        EXPECT_GT(glm::dot(flat, glm::vec2(p.position)), 0.0f) << "outwards";
        EXPECT_GE(p.velocity.z, 0.0f);
        // The steepest angle above the ring's plane. It may not pass shapeAngle, and among 200
        // particles at least one must come near it, which shows that the range is really used.
        highest = std::max(highest, std::atan2(p.velocity.z, glm::length(flat)));
    }
    EXPECT_LE(highest, glm::radians(20.0f) + 1e-4f);
    EXPECT_GT(highest, glm::radians(15.0f));
}

TEST(Particles, SameSeedSameParticles) {
    ParticleSettings s;
    // A range of speeds makes the random numbers matter; the positions must then match exactly.
    s.speedMin = 1;
    s.speedMax = 5;
    ParticleSimulation a(s, 7), b(s, 7);
    a.Play();
    b.Play();
    Advance(a, 1.0f);
    Advance(b, 1.0f);
    ASSERT_EQ(a.Particles().size(), b.Particles().size());
    for (size_t i = 0; i < a.Particles().size(); ++i)
        EXPECT_EQ(a.Particles()[i].position, b.Particles()[i].position);
}

TEST(LineRibbon, SegmentsFaceTheEyeWithWidthAndColourAlongTheLine) {
    LineStyle style;
    style.startWidth = 1.0f;
    style.endWidth = 3.0f;
    style.startColor = {1, 1, 1, 1};
    style.endColor = {0, 0, 0, 1};
    std::vector<ColorVertex> out;
    AppendLineRibbon({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, style, {1, 0, -10}, out);
    ASSERT_EQ(out.size(), 12u);  // two segments, two triangles each
    for (const ColorVertex& v : out) EXPECT_NEAR(v.position.z, 0.0f, 1e-5f) << "flat to the eye";
    // Vertices lie half a width to either side of the line: 0.5 at the start, 1.5 at the end.
    EXPECT_NEAR(std::abs(out[0].position.y), 0.5f, 1e-5f);
    EXPECT_NEAR(std::abs(out[11].position.y), 1.5f, 1e-5f);
    EXPECT_NEAR(out[11].color.r, 0.0f, 1e-5f);
    out.clear();
    // A single point has no segment, so nothing is added.
    AppendLineRibbon({{0, 0, 0}}, style, {0, 0, -1}, out);
    EXPECT_TRUE(out.empty());
    style.loop = true;
    AppendLineRibbon({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, style, {0, 0, -5}, out);
    EXPECT_EQ(out.size(), 18u) << "a loop adds the closing segment";
}

}  // namespace
}  // namespace engine
