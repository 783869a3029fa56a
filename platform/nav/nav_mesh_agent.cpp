/*
 * Hands an agent's calls to the navigation service of its type. Enabling joins that service, and
 * calls made while enabled keep going to it until the agent is disabled.
 */
#include "platform/nav/nav_mesh_agent.h"

#include "platform/nav/nav_mesh.h"

namespace engine {

void NavMeshAgent::Describe(TypeBuilder<NavMeshAgent>& t) {
    t.Name("NavMeshAgent")
        .Field("speed", &NavMeshAgent::speed)
        .Field("acceleration", &NavMeshAgent::acceleration)
        .Field("angularSpeed", &NavMeshAgent::angularSpeed)
        .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .Field("radius", &NavMeshAgent::radius)
        .Field("height", &NavMeshAgent::height)
        .Field("agentTypeID", &NavMeshAgent::agentTypeID)
        .Field("updatePosition", &NavMeshAgent::updatePosition)
        .Field("updateRotation", &NavMeshAgent::updateRotation)
        .Method("ResetPath", &NavMeshAgent::ResetPath);
}

void NavMeshAgent::OnEnable() {
    // Kept before joining: if agentTypeID changes from 0 to 1 while enabled, OnDisable still
    // removes the agent from type 0.
    joinedType_ = agentTypeID;
    NavMesh::Of(GetWorld(), joinedType_).Add(*this);
}

void NavMeshAgent::OnDisable() {
    // Find, unlike Of, doesn't make a service just to leave it.
    if (NavMesh* n = NavMesh::Find(GetWorld(), joinedType_)) n->Remove(*this);
}

NavMesh* NavMeshAgent::Navigation() const {
    // Disabled, it answers for the type the agent would join next; may be null.
    return NavMesh::Find(GetWorld(), IsActiveAndEnabled() ? joinedType_ : agentTypeID);
}

bool NavMeshAgent::SetDestination(const glm::vec3& target) {
    if (!IsActiveAndEnabled()) return false;
    return NavMesh::Of(GetWorld(), joinedType_).SetDestination(*this, target);
}

void NavMeshAgent::ResetPath() {
    // Works on a disabled agent too, through the type it last joined.
    if (NavMesh* n = NavMesh::Find(GetWorld(), joinedType_)) n->ResetPath(*this);
}

bool NavMeshAgent::Warp(const glm::vec3& position) {
    if (!IsActiveAndEnabled()) return false;
    return NavMesh::Of(GetWorld(), joinedType_).Warp(*this, position);
}

}  // namespace engine
