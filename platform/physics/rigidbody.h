#pragma once
// A body that the physics service moves (dynamic) or that follows its object (kinematic). It
// takes the colliders on its own object as its shape.

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/type_builder.h"
#include "platform/physics/physics_types.h"

namespace engine {

namespace detail {
struct PhysicsEntry;
}

class Rigidbody : public Component {
  public:
    float mass = 1.0f;          ///< kg (> 0)
    float drag = 0.0f;          ///< linear drag: velocity lost per second, as a fraction
    float angularDrag = 0.05f;  ///< the same for angular velocity
    bool useGravity = true;     ///< falls under the scene's gravity
    bool isKinematic = false;   ///< follows its object instead of being simulated
    int constraints = 0;        ///< RigidbodyConstraints bits (122: upright, moves in Y only)
    bool interpolate = true;    ///< shown blended between fixed steps (smooth at any frame rate)
    /// Spin limit in radians per second (0: none); a blow far off-centre spins no faster.
    float maxAngularVelocity = 7.0f;

    /// Linear velocity in m/s.
    glm::vec3 Velocity() const;
    void SetVelocity(const glm::vec3& velocity);
    /// Angular velocity in radians per second about world axes.
    glm::vec3 AngularVelocity() const;
    void SetAngularVelocity(const glm::vec3& velocity);
    /// Adds a force (or impulse, per mode) at the centre of mass.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    /// Adds a force in the object's own axes.
    void AddRelativeForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    /// Adds a force at a world point (which also turns the body).
    void AddForceAtPosition(const glm::vec3& force, const glm::vec3& point,
                            ForceMode mode = ForceMode::Force);
    /// Adds a torque about world axes.
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    /// The body's world position (where the simulation has it).
    glm::vec3 Position() const;
    /// Moves a kinematic body to a pose over the next step; teleports a dynamic one.
    void MovePosition(const glm::vec3& position);
    void MoveRotation(const glm::quat& rotation);
    /// Lets the body rest until something touches it.
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void OnEnable() override;
    void OnDisable() override;
    static void Describe(TypeBuilder<Rigidbody>& t);

  private:
    friend class PhysicsWorld;
    friend struct detail::PhysicsEntry;
    detail::PhysicsEntry* entry_ = nullptr;
    // Kept while there is no simulated body, handed over when it is made.
    glm::vec3 velocity_{0.0f};
    glm::vec3 angularVelocity_{0.0f};
};

}  // namespace engine
