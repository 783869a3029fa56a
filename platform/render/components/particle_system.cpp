/*
 * Connects an authored particle emitter to a CPU simulation and hands the live particles to each
 * view as quads. Waking builds the simulation, and switching the component on may start it. After
 * that, simulation steps move the particles, the bounds pass measures them and stores the model
 * matrix, and appending turns them into vertices. Appending reads what the bounds pass stored, so
 * the bounds must be updated first. Until waking has built the simulation, the control calls do
 * nothing.
 */
#include "platform/render/components/particle_system.h"

#include "platform/engine/random.h"
#include "platform/engine/scene_object.h"
#include "platform/render/material_assets.h"
#include "platform/render/render_service.h"

namespace engine {

void DescribeEnum(EnumBuilder<EmitterShape>& e) {
    e.Name("EmitterShape")
        .Value("Point", EmitterShape::Point)
        .Value("Sphere", EmitterShape::Sphere)
        .Value("Cone", EmitterShape::Cone)
        .Value("Circle", EmitterShape::Circle);
}

void DescribeEnum(EnumBuilder<ParticleSpace>& e) {
    e.Name("ParticleSpace")
        .Value("Local", ParticleSpace::Local)
        .Value("World", ParticleSpace::World);
}

void ParticleBurstDesc::Describe(TypeBuilder<ParticleBurstDesc>& t) {
    t.Name("ParticleBurst")
        .Field("time", &ParticleBurstDesc::time)
        .Field("count", &ParticleBurstDesc::count);
}

void ParticleSystem::Describe(TypeBuilder<ParticleSystem>& t) {
    t.Name("ParticleSystem")
        .Base<Renderer>()
        .Field("duration", &ParticleSystem::duration)
        .Field("looping", &ParticleSystem::looping)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("startDelay", &ParticleSystem::startDelay)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("endSize", &ParticleSystem::endSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("endColor", &ParticleSystem::endColor)
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Field("bursts", &ParticleSystem::bursts)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("drag", &ParticleSystem::drag)
        .Field("shape", &ParticleSystem::shape)
        .Field("shapeAngle", &ParticleSystem::shapeAngle)
        .Field("shapeRadius", &ParticleSystem::shapeRadius)
        .Field("simulationSpace", &ParticleSystem::simulationSpace)
        .Method("Play", &ParticleSystem::Play)
        .Method("Stop", &ParticleSystem::Stop)
        .Method("Clear", &ParticleSystem::Clear)
        .Method("Emit", &ParticleSystem::Emit);
}

// Copies the public fields into a plain value, so the simulation keeps its own snapshot. Editing a
// field during play changes nothing until Play copies them again.
ParticleSettings ParticleSystem::Settings() const {
    ParticleSettings s;
    s.duration = duration;
    s.looping = looping;
    s.startDelay = startDelay;
    // The range vectors hold the minimum in x and the maximum in y. They are passed on as
    // authored, without being put in order.
    s.lifetimeMin = startLifetime.x;
    s.lifetimeMax = startLifetime.y;
    s.speedMin = startSpeed.x;
    s.speedMax = startSpeed.y;
    s.startSize = startSize;
    s.endSize = endSize;
    s.startColor = startColor.ToVec4();
    s.endColor = endColor.ToVec4();
    s.rateOverTime = rateOverTime;
    for (const ParticleBurstDesc& b : bursts) s.bursts.push_back({b.time, b.count});
    s.maxParticles = maxParticles;
    s.gravity = gravityModifier;
    s.drag = drag;
    s.shape = shape;
    s.shapeAngle = shapeAngle;
    s.shapeRadius = shapeRadius;
    s.worldSpace = simulationSpace == ParticleSpace::World;
    return s;
}

void ParticleSystem::Awake() {
    Renderer::Awake();
    // Seeded from the game's generator, so a run with --seed repeats its effects.
    sim_ = std::make_unique<ParticleSimulation>(Settings(), Random::Shared().Next());
}

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    // Each switch-on replays from the start, so a pooled or toggled effect shows again.
    if (playOnAwake && sim_) {
        // Clearing first removes particles left from the last time it was on; Play alone is not
        // relied on for that.
        sim_->Stop(true);
        Play();
    }
}

// Replaces the base class's mesh material when the authored list is empty.
std::shared_ptr<engine::Material> ParticleSystem::DefaultMaterial() const {
    return DefaultParticleMaterial();
}

void ParticleSystem::Play() {
    if (!sim_) return;
    // The left side is the simulation's stored settings, the right side a fresh copy of this
    // component's fields. The copy comes before Play so the new cycle starts with the current
    // values.
    sim_->Settings() = Settings();  // pick up fields changed since the last play
    sim_->Play();
}

void ParticleSystem::Stop(bool clear) {
    if (sim_) sim_->Stop(clear);
}

void ParticleSystem::Clear() {
    if (sim_) sim_->Clear();
}

void ParticleSystem::Emit(int count) {
    // Particles are born at the emitter's transform as it is at this call, not as of the last
    // simulation step.
    if (sim_) sim_->Emit(count, Transform().LocalToWorld());
}

void ParticleSystem::Simulate(float dt) {
    if (sim_) sim_->Simulate(dt, Transform().LocalToWorld());
}

void ParticleSystem::UpdateBounds(glm::mat4& model, Aabb& worldBounds) {
    model = Transform().LocalToWorld();
    // Without a simulation the box shrinks to a point at the emitter's position, which is the
    // translation column of the matrix.
    worldBounds =
        sim_ ? sim_->ParticleBounds(model) : Aabb{glm::vec3(model[3]), glm::vec3(model[3])};
}

void ParticleSystem::AppendTo(ViewContext& context) {
    if (!context.visible || !sim_ || sim_->Particles().empty()) return;
    RenderView& view = context.view;
    // The vertex buffer is shared by everything dynamic in the view, so the range is found by its
    // size before and after. If it grows from 600 to 660 vertices, first is 600 and count is 60.
    const uint32_t first = uint32_t(view.dynamicVertices.size());
    sim_->AppendBillboards(model_, context.cameraRight, context.cameraUp, view.dynamicVertices);
    const uint32_t count = uint32_t(view.dynamicVertices.size()) - first;
    // Every material draws the same vertex range, so extra passes add no geometry. The draw holds
    // a raw pointer, so this renderer must keep its materials until the view has been drawn.
    for (const auto& m : SharedMaterials())
        view.dynamicDraws.push_back({m.get(), first, count, worldBounds_.Center()});
}

}  // namespace engine
