/*
 * Passes velocity, force and sleep requests on to the Bullet body behind entry_, but only while
 * that entry is dynamic. Without such a body, set velocities are still stored in the component,
 * while forces, torques and sleep requests have no effect. Enabling adds the component to its
 * world's PhysicsWorld and disabling takes it out. Pose changes go the other way round: they are
 * written to the object's transform rather than to the body.
 */
#include "platform/physics/rigidbody.h"

#include "platform/engine/scene_object.h"
#include "platform/physics/physics_impl.h"

namespace engine {

using detail::EntryKind;
using detail::ToBt;
using detail::ToGlm;

namespace {
// The simulated Bullet body of a component, or null (disabled, kinematic, not built yet).
btRigidBody* Simulated(detail::PhysicsEntry* e) {
    return e && e->kind == EntryKind::Dynamic ? e->RigidBody() : nullptr;
}
}  // namespace

void Rigidbody::Describe(TypeBuilder<Rigidbody>& t) {
    // The name velocity is bound to the stored velocity_, not to Velocity(), so it stands for the
    // value kept for a body yet to be made and not for the live one.
    t.Name("Rigidbody")
        .Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("maxAngularVelocity", &Rigidbody::maxAngularVelocity)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("constraints", &Rigidbody::constraints)
        .Field("interpolate", &Rigidbody::interpolate)
        .Field("velocity", &Rigidbody::velocity_)
        .Method("WakeUp", &Rigidbody::WakeUp)
        .Method("Sleep", &Rigidbody::Sleep);
}

void Rigidbody::OnEnable() {
    PhysicsWorld::Of(GetWorld()).Add(*this);
}

void Rigidbody::OnDisable() {
    // Find can give null, unlike the reference from Of in OnEnable, so a world without a physics
    // service is simply skipped.
    if (PhysicsWorld* p = PhysicsWorld::Find(GetWorld())) p->Remove(*this);
}

glm::vec3 Rigidbody::Velocity() const {
    if (btRigidBody* b = Simulated(entry_)) return ToGlm(b->getLinearVelocity());
    // A kinematic body reports zero even after SetVelocity; otherwise the stored value stands in
    // until a body exists.
    return isKinematic ? glm::vec3(0.0f) : velocity_;
}

void Rigidbody::SetVelocity(const glm::vec3& velocity) {
    velocity_ = velocity;
    if (btRigidBody* b = Simulated(entry_)) {
        // Bullet's setLinearVelocity does not apply the linear factor itself, so without this
        // product an axis with factor 0 would still get speed. The activate call is needed because
        // a sleeping body is not moved.
        b->setLinearVelocity(ToBt(velocity) * b->getLinearFactor());
        b->activate(true);
    }
}

glm::vec3 Rigidbody::AngularVelocity() const {
    if (btRigidBody* b = Simulated(entry_)) return ToGlm(b->getAngularVelocity());
    return isKinematic ? glm::vec3(0.0f) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& velocity) {
    angularVelocity_ = velocity;
    if (btRigidBody* b = Simulated(entry_)) {
        b->setAngularVelocity(ToBt(velocity) * b->getAngularFactor());
        b->activate(true);
    }
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    btRigidBody* b = Simulated(entry_);
    // Unlike a velocity, a force is not kept for later: without a simulated body it is lost.
    if (!b) return;
    b->activate(true);
    const btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force:
            b->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Multiplying by mass cancels Bullet's division by it: with mass 2, an acceleration of
            // 3 becomes a force of 6, which again gives 3 m/s² if the body has that same mass.
            // VelocityChange does the same with impulses.
            b->applyCentralForce(f * mass);
            break;
        case ForceMode::Impulse:
            b->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            b->applyCentralImpulse(f * mass);
            break;
    }
}

void Rigidbody::AddRelativeForce(const glm::vec3& force, ForceMode mode) {
    AddForce(Transform().TransformDirection(force), mode);
}

void Rigidbody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& point, ForceMode mode) {
    btRigidBody* b = Simulated(entry_);
    if (!b) return;
    b->activate(true);
    // Bullet wants the offset from the centre of mass in world axes, not the world point. A force
    // (0, 0, 10) at offset (1, 0, 0) adds the torque (0, -10, 0).
    const btVector3 rel = ToBt(point) - b->getCenterOfMassPosition();
    const btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force:
            b->applyForce(f, rel);
            break;
        case ForceMode::Acceleration:
            b->applyForce(f * mass, rel);
            break;
        case ForceMode::Impulse:
            b->applyImpulse(f, rel);
            break;
        case ForceMode::VelocityChange:
            b->applyImpulse(f * mass, rel);
            break;
    }
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    btRigidBody* b = Simulated(entry_);
    if (!b) return;
    b->activate(true);
    const btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force:
            b->applyTorque(t);
            break;
        case ForceMode::Impulse:
            b->applyTorqueImpulse(t);
            break;
        case ForceMode::Acceleration:  // an angular acceleration over the next step
            // Writing the velocity directly leaves out the inertia tensor, so the angular factor
            // must be applied by hand here. An acceleration of 10 with an appliedStep of 0.02 adds
            // 0.2 rad/s.
            b->setAngularVelocity(b->getAngularVelocity() +
                                  t * b->getAngularFactor() * entry_->appliedStep);
            break;
        case ForceMode::VelocityChange:
            b->setAngularVelocity(b->getAngularVelocity() + t * b->getAngularFactor());
            break;
    }
}

glm::vec3 Rigidbody::Position() const {
    // Holds for kinematic entries too, as it asks only for a collision object and not for a
    // simulated body.
    if (entry_ && entry_->co) return ToGlm(entry_->co->getWorldTransform().getOrigin());
    return Transform().Position();
}

void Rigidbody::MovePosition(const glm::vec3& position) {
    Transform().SetPosition(position);  // the next step carries it to the body
}

void Rigidbody::MoveRotation(const glm::quat& rotation) {
    Transform().SetRotation(rotation);
}

void Rigidbody::Sleep() {
    if (btRigidBody* b = Simulated(entry_)) {
        // Both velocities are cleared first; otherwise the body would carry on with its old motion
        // once woken.
        b->setLinearVelocity(btVector3(0, 0, 0));
        b->setAngularVelocity(btVector3(0, 0, 0));
        b->setActivationState(ISLAND_SLEEPING);
    }
}

void Rigidbody::WakeUp() {
    if (btRigidBody* b = Simulated(entry_)) b->activate(true);
}

bool Rigidbody::IsSleeping() const {
    btRigidBody* b = Simulated(entry_);
    return b && b->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace engine
