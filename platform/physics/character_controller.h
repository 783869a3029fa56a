#pragma once
// A capsule moved by a displacement per call: it slides along what it hits (convex sweeps),
// climbs steps up to stepOffset, refuses slopes steeper than slopeLimit and keeps skinWidth
// from surfaces. Other bodies bump into it, but it pushes nothing and nothing pushes it. A
// disabled controller neither moves nor collides.

#include "platform/physics/collider.h"

namespace engine {

class CharacterController : public Collider {
  public:
    float radius = 0.5f;
    float height = 2.0f;             ///< end to end, along the object's up
    float slopeLimit = 45.0f;        ///< degrees; steeper ground is a wall
    float stepOffset = 0.3f;         ///< highest step climbed without a slope
    float skinWidth = 0.08f;         ///< gap kept from surfaces
    float minMoveDistance = 0.001f;  ///< shorter moves are skipped

    /// Moves by `motion` (world metres), sliding along what it meets; returns the
    /// CollisionFlags of this move. Does nothing while disabled.
    int Move(const glm::vec3& motion);
    /// Moves at `speed` (m/s, horizontal) for this frame, with gravity; true when grounded.
    bool SimpleMove(const glm::vec3& speed);
    /// True when the last move ended on walkable ground.
    bool IsGrounded() const { return grounded_; }
    /// CollisionFlags of the last move.
    int Flags() const { return flags_; }
    /// Velocity of the last move (m/s).
    const glm::vec3& Velocity() const { return velocity_; }

    ColliderShape Shape() const override;
    static void Describe(TypeBuilder<CharacterController>& t);

  protected:
    const char* Problem() const override;

  private:
    bool grounded_ = false;
    int flags_ = 0;
    glm::vec3 velocity_{0.0f};
    float fallSpeed_ = 0;  // SimpleMove's gravity
};

}  // namespace engine
