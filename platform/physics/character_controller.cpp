/*
 * Turns a requested displacement into a sweep by the physics world and keeps the outcome for later
 * queries. SimpleMove makes a displacement from speed and gravity and passes it to Move, which
 * stores flags, ground state and velocity. That ground state decides how the next SimpleMove sets
 * its fall speed.
 */
#include "platform/physics/character_controller.h"

#include "platform/engine/scene_object.h"
#include "platform/engine/time.h"
#include "platform/physics/physics_world.h"

#include <cmath>

namespace engine {

void CharacterController::Describe(TypeBuilder<CharacterController>& t) {
    t.Name("CharacterController")
        .Base<Collider>()
        .Field("radius", &CharacterController::radius)
        .Field("height", &CharacterController::height)
        .Field("slopeLimit", &CharacterController::slopeLimit)
        .Field("stepOffset", &CharacterController::stepOffset)
        .Field("skinWidth", &CharacterController::skinWidth)
        .Field("minMoveDistance", &CharacterController::minMoveDistance);
}

ColliderShape CharacterController::Shape() const {
    return ColliderShape::Capsule(center, radius, height, 1);  // always upright
}

const char* CharacterController::Problem() const {
    // The negated comparisons also catch NaN, which fails any ordered comparison.
    if (!(radius > 0) || !(height > 0) || !std::isfinite(radius) || !std::isfinite(height))
        return "its radius and height must be above zero";
    if (!(skinWidth >= 0) || !(stepOffset >= 0))
        return "skinWidth and stepOffset cannot be negative";
    return "";
}

int CharacterController::Move(const glm::vec3& motion) {
    if (!IsActiveAndEnabled()) return CollisionFlags::kNone;
    if (!std::isfinite(motion.x) || !std::isfinite(motion.y) || !std::isfinite(motion.z))
        return CollisionFlags::kNone;
    if (glm::length(motion) < minMoveDistance) return flags_;
    const glm::vec3 before = Transform().Position();
    flags_ = PhysicsWorld::Of(GetWorld()).MoveController(*this, motion, grounded_);
    const float dt = Time::DeltaTime();
    // Measured from the distance really covered, so a blocked move gives a lower velocity than was
    // asked for.
    velocity_ = dt > 0 ? (Transform().Position() - before) / dt : glm::vec3(0.0f);
    return flags_;
}

bool CharacterController::SimpleMove(const glm::vec3& speed) {
    if (!IsActiveAndEnabled()) return false;
    const float dt = Time::DeltaTime();
    const float g = PhysicsWorld::Of(GetWorld()).Gravity().y;
    // On the ground the fall speed restarts at one frame's gravity and does not build up: with g =
    // -10 and dt = 0.02 it is -0.2, then -0.4 after a first frame in the air.
    fallSpeed_ = grounded_ ? g * dt : fallSpeed_ + g * dt;
    Move(glm::vec3(speed.x, 0, speed.z) * dt + glm::vec3(0, fallSpeed_ * dt, 0));
    return grounded_;
}

}  // namespace engine
