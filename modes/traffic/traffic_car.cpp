/*
 * Drives the car in a set order at each fixed step: RemovedAsStuck may end it, Probe settles
 * canmove and the agent's speed, and only then is the waypoint advanced and the agent pointed at
 * it. Contacts with the hero work on the same state through Block, and OnCollisionExit undoes it.
 * CarCtrl takes the car over by disabling this component, after which no fixed step brings the
 * speed back.
 */
#include "modes/traffic/traffic_car.h"

#include <fmt/format.h>

#include "enemies/artical_tag.h"
#include "enemies/enemy_setup.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/time.h"
#include "platform/engine/type_builder.h"
#include "platform/engine/world.h"
#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/physics/physics_world.h"

namespace {

// Seconds an agent may stay off the navmesh before its car is taken away.
constexpr float kOffMeshGrace = 1.0f;
// Up-axis height below which a car counts as on its side.
constexpr float kTippedUp = 0.3f;

// A pedestrian: an "Enemy" with the soldier animator driver whose ArticalTag marks an NPC.
bool IsPedestrian(const engine::SceneObject& o) {
    if (!o.CompareTag("Enemy")) return false;
    const ArticalTag* tag = o.GetComponent<ArticalTag>();
    if (!tag || !tag->isNPC) return false;
    // The animator driver is found by its type's name, so renaming that type would make this
    // return false for every pedestrian.
    for (size_t i = 0; i < o.ComponentCount(); ++i) {
        if (TypeNameMatches(o.ComponentAt(i)->Type().Name(), "SoldierEnemyAnimCtrl")) return true;
    }
    return false;
}

}  // namespace

void TrafficCar::Describe(engine::TypeBuilder<TrafficCar>& t) {
    t.Field("moveIndex", &TrafficCar::moveIndex)
        .Range(0, 100000)
        .Field("move", &TrafficCar::move)
        .Field("defcultSpeed", &TrafficCar::defcultSpeed)
        .Range(0, 100)
        .Field("moveTime", &TrafficCar::moveTime)
        .Field("canmove", &TrafficCar::canmove);
    t.Child("Forward", &TrafficCar::forward_, "Forward").Sibling(&TrafficCar::agent_);
    t.Method("StopCar", &TrafficCar::StopCar).Method("ReStart", &TrafficCar::ReStart);
}

engine::SceneObject* TrafficCar::Target() const {
    const engine::SceneObject* path = move.Get();
    if (!path || path->Transform().ChildCount() == 0) return nullptr;
    const auto& points = path->Transform().Children();
    // moveIndex is a public field, also set by a spawner, so it is checked against the children
    // the path has now: with 5 waypoints, 4 is the last to give an object and 5 gives null.
    if (moveIndex < 0 || static_cast<size_t>(moveIndex) >= points.size()) return nullptr;
    return &points[static_cast<size_t>(moveIndex)]->Object();
}

void TrafficCar::StopCar() {
    if (agent_) agent_->speed = 0.0f;
    SetEnabled(false);
}

void TrafficCar::ReStart() {
    if (agent_) {
        agent_->speed = defcultSpeed;
        agent_->SetEnabled(true);
    }
    SetEnabled(true);
    canmove = true;
}

void TrafficCar::HeadForTarget() {
    const engine::SceneObject* target = Target();
    if (!agent_ || !target || !agent_->IsOnNavMesh()) return;
    const glm::vec3 p = target->Transform().Position();
    // Asking again for the destination it already walks to would only restart its path.
    if (agent_->HasPath() && agent_->Destination() == p) return;
    agent_->SetDestination(p);
}

void TrafficCar::Block() {
    if (agent_) {
        agent_->speed = 0.0f;
        // With its own position as destination the agent no longer has the waypoint's, so
        // HeadForTarget asks for a new path once the car is released.
        if (agent_->IsOnNavMesh()) agent_->SetDestination(Transform().Position());
    }
    moveTime = 0.0f;
    canmove = false;
}

void TrafficCar::Probe() {
    if (!forward_) return;
    const engine::Transform& origin = forward_->Transform();
    engine::RaycastHit hit;
    if (!engine::Physics::SphereCast(origin.Position(), kProbeRadius, origin.Forward(), hit,
                                     kProbeDistance)) {
        canmove = true;
        if (agent_) agent_->speed = defcultSpeed;
        HeadForTarget();
        return;
    }
    if (hit.object && (hit.object->CompareTag("Car") || hit.object->CompareTag("Player"))) Block();
    // Walls, props and the rest neither stop nor release the car.
}

bool TrafficCar::RemovedAsStuck() {
    const char* why = nullptr;
    const engine::NavMesh* nav = agent_ ? agent_->Navigation() : nullptr;
    // Time off the mesh is counted only with an active agent and a ready mesh, and one step back
    // on it starts the count again; at a step of 0.02 s the limit takes about 50 steps in a row.
    if (agent_ && agent_->IsActiveAndEnabled() && nav && nav->IsReady() && !agent_->IsOnNavMesh()) {
        offMeshTime_ += engine::Time::FixedDeltaTime();
        if (offMeshTime_ >= kOffMeshGrace) why = "its agent is off the navmesh";
    } else {
        offMeshTime_ = 0.0f;
    }
    // Up().y is the cosine of the tilt: at 60 degrees it is 0.5 and the car stays, at 80 it is
    // about 0.17 and the car goes at once, without the grace time.
    if (Transform().Up().y < kTippedUp) why = "it lies on its side";
    if (!why) return false;
    engine::Log::Warn("TrafficCar on \"{}\": {}; the car is removed", engine::ObjectPath(Object()),
                      why);
    GetWorld().Destroy(&Object());
    SetEnabled(false);
    return true;
}

void TrafficCar::FixedUpdate() {
    if (RemovedAsStuck()) return;
    Probe();
    if (!canmove) return;
    moveTime += engine::Time::FixedDeltaTime();
    const engine::SceneObject* target = Target();
    if (!target) return;
    // Waypoints are reached on the ground plane: height plays no part.
    const glm::vec3 p = Transform().Position();
    const glm::vec3 w = target->Transform().Position();
    if (glm::distance(glm::vec2(p.x, p.z), glm::vec2(w.x, w.z)) < kReachRadius) {
        // The path is a ring: with 4 waypoints, 2 leads to 3 and 3 back to 0. Target() gave a
        // waypoint above, so move is set and n is at least 1.
        const int n = static_cast<int>(move->Transform().ChildCount());
        moveIndex = moveIndex + 1 >= n ? 0 : moveIndex + 1;
    }
    HeadForTarget();
}

// The hero blocks the car whether it moves or not, while canmove spares a pedestrian who walks
// into a stopped one. Stay events come through here too, so one contact can send "BeAttackCar"
// several times.
void TrafficCar::Touching(engine::SceneObject& other) {
    if (other.CompareTag("Player")) {
        Block();
    } else if (canmove && IsPedestrian(other)) {
        other.SendMessage("BeAttackCar");
    }
}

void TrafficCar::OnCollisionEnter(engine::Collision& collision) {
    if (collision.object) Touching(*collision.object);
}

// Probe frees the car whenever nothing is ahead, even with the hero at its side, so lasting
// contact has to block it again.
void TrafficCar::OnCollisionStay(engine::Collision& collision) {
    if (collision.object) Touching(*collision.object);
}

void TrafficCar::OnCollisionExit(engine::Collision& collision) {
    if (!collision.object || !collision.object->CompareTag("Player")) return;
    canmove = true;
    if (agent_) agent_->speed = defcultSpeed;
    if (const engine::SceneObject* target = Target(); target && agent_ && agent_->IsOnNavMesh())
        agent_->SetDestination(target->Transform().Position());
}
