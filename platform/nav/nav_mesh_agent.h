#pragma once
// An agent that walks the navmesh to a destination with DetourCrowd, steering round other
// agents. It moves its object every frame (a kinematic body on the object follows). Disabled,
// it stops and leaves the crowd; enabled again, it joins where it stands.

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/type_builder.h"

namespace engine {

class NavMesh;

class NavMeshAgent : public Component {
  public:
    float speed = 3.5f;             ///< m/s
    float acceleration = 8.0f;      ///< m/s²
    float angularSpeed = 120.0f;    ///< degrees per second it turns towards its motion
    float stoppingDistance = 0.0f;  ///< stops this far from the destination
    float radius = 0.5f;
    float height = 2.0f;
    int agentTypeID = 0;         ///< the navmesh it walks (0: the default); read when enabled
    bool updatePosition = true;  ///< moves the object
    bool updateRotation = true;  ///< turns the object

    /// Walks to the nearest navmesh point to `target`; false (and one log line) when there is
    /// none near it or the agent is off the navmesh.
    bool SetDestination(const glm::vec3& target);
    /// The destination asked for last.
    const glm::vec3& Destination() const { return destination_; }
    /// Forgets the destination and stops.
    void ResetPath();
    /// Moves the agent to a navmesh point at once (keeps the destination).
    bool Warp(const glm::vec3& position);
    /// True while the agent stands on the navmesh (in the crowd).
    bool IsOnNavMesh() const { return crowdIndex_ >= 0; }
    /// True while it has a destination it walks to or has reached.
    bool HasPath() const { return hasDestination_; }
    /// True once within stoppingDistance of its destination.
    bool Reached() const { return reached_; }
    /// Distance left along the path (0 without one).
    float RemainingDistance() const { return remaining_; }
    /// Velocity of the last frame (m/s).
    const glm::vec3& Velocity() const { return velocity_; }
    /// The navigation of the agent's type, if there is one yet.
    NavMesh* Navigation() const;

    void OnEnable() override;
    void OnDisable() override;
    static void Describe(TypeBuilder<NavMeshAgent>& t);

  private:
    friend class NavMesh;
    int crowdIndex_ = -1;
    int joinedType_ = 0;    // the type it was enabled with: agentTypeID may change meanwhile
    bool waiting_ = false;  // enabled before the navmesh was ready
    bool hasDestination_ = false;
    bool reached_ = false;
    bool offMeshReported_ = false;
    bool destinationReported_ = false;
    bool makingWay_ = false;  // standing at its goal, small for the others' avoidance
    glm::vec3 destination_{0.0f};
    glm::vec3 velocity_{0.0f};
    glm::vec3 written_{0.0f};  // the position it last gave its object
    float remaining_ = 0;
    float appliedSpeed_ = -1, appliedAcceleration_ = -1;
};

}  // namespace engine
