#pragma once

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/math.h"

namespace engine {
class NavMeshAgent;
class SceneObject;
template <class T>
class TypeBuilder;
}  // namespace engine

/// Drives a traffic car round its path with a navigation agent: a short sphere probe from the
/// child "Forward" stops it behind cars and the hero and lets it go when clear; touching the
/// hero stops it too, and a pedestrian it touches while moving is run over ("BeAttackCar").
/// A car whose agent is off the navmesh for a second, or that lies on its side, is removed.
class TrafficCar : public engine::Component {
  public:
    static constexpr float kProbeRadius = 0.2f;    ///< radius of the front probe
    static constexpr float kProbeDistance = 3.0f;  ///< reach of the front probe
    static constexpr float kReachRadius = 1.0f;    ///< ground distance that reaches a waypoint

    int moveIndex = 0;                         ///< the waypoint driven to
    engine::Handle<engine::SceneObject> move;  ///< the path: its children are the waypoints
    float defcultSpeed = 7.0f;                 ///< cruising speed of the agent
    float moveTime = 0.0f;                     ///< set back to 0 whenever the car is blocked
    bool canmove = true;                       ///< may follow its path

    /// Hands the car over: agent speed 0, this driver disabled.
    void StopCar();
    /// Takes the car back: cruising speed, agent and driver enabled, free to move.
    void ReStart();
    /// The target waypoint's object, or null when the path has none (or is gone).
    engine::SceneObject* Target() const;

    void FixedUpdate() override;
    void OnCollisionEnter(engine::Collision& collision) override;
    void OnCollisionStay(engine::Collision& collision) override;
    void OnCollisionExit(engine::Collision& collision) override;

    static void Describe(engine::TypeBuilder<TrafficCar>& t);

  private:
    // The probe's verdict: drive on, stop, or leave things as they are.
    void Probe();
    void Block();
    void Touching(engine::SceneObject& other);
    // Points the agent at the target waypoint (once per change of target).
    void HeadForTarget();
    // Removes a car that can no longer drive (off the navmesh, tipped over); true when it did.
    bool RemovedAsStuck();

    engine::SceneObject* forward_ = nullptr;  // child "Forward": the probe's origin and axis
    engine::NavMeshAgent* agent_ = nullptr;
    float offMeshTime_ = 0.0f;
};
