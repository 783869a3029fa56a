/*
 * Implements small scene components that turn, roll, spawn, blink and send messages, and registers
 * them under their "Engine." names. Rotator and WheelRoll work from per-frame hooks, Spawner and
 * Pulse from repeating calls, and Blinker from a routine. The repeating calls find their method by
 * name, so "Spawn" and "Send" must stay listed in the matching Describe.
 */
#include "platform/engine/builtin_components.h"

#include "platform/engine/random.h"
#include "platform/engine/time.h"

#include <algorithm>

namespace engine {

void Rotator::Update() {
    // Scaling by frame time keeps the rate steady: 90 degrees per second over 0.02 s turns 1.8
    // degrees.
    Transform().Rotate(degreesPerSecond * Time::DeltaTime(), selfSpace);
}

void Rotator::Describe(TypeBuilder<Rotator>& t) {
    t.Field("degreesPerSecond", &Rotator::degreesPerSecond)
        .Field("selfSpace", &Rotator::selfSpace)
        .Method("Reverse", &Rotator::Reverse);
}

void WheelRoll::Start() {
    // Without this the first step would be measured from the world origin.
    last_ = Transform().Position();
}

void WheelRoll::LateUpdate() {
    const glm::vec3 now = Transform().Position();
    const glm::vec3 moved = now - last_;
    // Stored before the jump test, so after a teleport the next frame measures from the new place.
    last_ = now;
    if (glm::dot(moved, moved) > maxStep * maxStep) return;
    // Distance over radius is the angle in radians, so radius must not be zero: 0.35 m forward on
    // a 0.35 m wheel is 1 radian, about 57.3 degrees. Sideways movement adds nothing and reversing
    // gives a negative angle.
    const float degrees = glm::degrees(glm::dot(moved, Transform().Forward()) / radius);
    if (degrees == 0.0f) return;
    for (const Handle<SceneObject>& wheel : wheels)
        if (SceneObject* w = wheel.Get()) w->Transform().Rotate({degrees, 0.0f, 0.0f}, true);
}

void WheelRoll::Describe(TypeBuilder<WheelRoll>& t) {
    t.Field("wheels", &WheelRoll::wheels)
        .Field("radius", &WheelRoll::radius)
        .Range(0.05, 5.0)
        .Field("maxStep", &WheelRoll::maxStep)
        .Range(0.0, 1000.0);
}

void Spawner::Start() {
    InvokeRepeating("Spawn", interval, interval);
}

int Spawner::AliveCount() const {
    return static_cast<int>(std::count_if(alive_.begin(), alive_.end(),
                                          [](const Handle<SceneObject>& h) { return bool(h); }));
}

void Spawner::Spawn() {
    // Handles of destroyed copies are dropped first, so that they do not count against maxAlive.
    alive_.erase(std::remove_if(alive_.begin(), alive_.end(),
                                [](const Handle<SceneObject>& h) { return !h; }),
                 alive_.end());
    if (static_cast<int>(alive_.size()) >= maxAlive || templateName.Empty()) return;
    // The offset is along the world axes; the spawner's rotation turns the copy but not the
    // spread.
    const glm::vec3 offset(Random::Range(-spread.x, spread.x), Random::Range(-spread.y, spread.y),
                           Random::Range(-spread.z, spread.z));
    SceneObject* copy = GetWorld().Instantiate(templateName, Transform().Position() + offset,
                                               Transform().Rotation());
    if (!copy) return;
    alive_.emplace_back(copy);
    // A lifetime of zero or less sets no timed removal, so such a copy keeps its place under
    // maxAlive until something else destroys it.
    if (lifetime > 0) GetWorld().Destroy(copy, lifetime);
}

void Spawner::Describe(TypeBuilder<Spawner>& t) {
    t.Field("templateName", &Spawner::templateName)
        .Field("interval", &Spawner::interval)
        .Field("lifetime", &Spawner::lifetime)
        .Field("maxAlive", &Spawner::maxAlive)
        .Field("spread", &Spawner::spread)
        .Method("Spawn", &Spawner::Spawn);
}

void Blinker::Start() {
    StartRoutine(Blink());
}

Routine Blinker::Blink() {
    while (true) {
        // Waiting first leaves the target in its authored state for one period. A missing target
        // skips the switch but not the loop.
        co_await Wait(period);
        if (SceneObject* o = target.Get()) o->SetActive(!o->ActiveSelf());
    }
}

void Blinker::Describe(TypeBuilder<Blinker>& t) {
    t.Field("target", &Blinker::target).Field("period", &Blinker::period);
}

void Pulse::OnEnable() {
    InvokeRepeating("Send", period, period);
}

void Pulse::OnDisable() {
    // Leaves no call pending from this enable when OnEnable queues the next one; count_ carries on
    // across the gap.
    CancelInvoke("Send");
}

void Pulse::Send() {
    ++count_;
    // An unset or dead target falls back to this component's own object.
    SceneObject* o = target ? target.Get() : &Object();
    if (upwards) {
        o->SendMessageUpwards(method, count_);
    } else {
        o->SendMessage(method, count_);
    }
}

void Pulse::Describe(TypeBuilder<Pulse>& t) {
    t.Field("target", &Pulse::target)
        .Field("method", &Pulse::method)
        .Field("period", &Pulse::period)
        .Field("upwards", &Pulse::upwards)
        .Method("Send", &Pulse::Send);
}

void RegisterEngineComponents(Registry& registry) {
    registry.Register<Rotator>("Engine.Rotator");
    registry.Register<WheelRoll>("Engine.WheelRoll");
    registry.Register<Spawner>("Engine.Spawner");
    registry.Register<Blinker>("Engine.Blinker");
    registry.Register<Pulse>("Engine.Pulse");
}

}  // namespace engine
