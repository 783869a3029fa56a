/*
 * Shared helpers with no state of their own, called by the projectile components. Several accept
 * missing input and do nothing: an empty effect, a null body, a child index that does not exist.
 * Callers can therefore chain them without checking each part first, as RocketMoce does when it
 * detonates.
 */
#include "enemies/projectiles/projectile_fx.h"

#include <vector>

#include <fmt/format.h>

#include "platform/engine/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/components/mesh_renderer.h"

namespace Projectiles {

// Builds the quaternion straight from the half-angle identity: (1 + cosine, cross product),
// normalized, needs no trigonometry. For normal (1, 0, 0) the cosine is 0 and the axis (0, 1, 0),
// so (1, 0, 1, 0) becomes a quarter turn about Y. A near-zero normal has no direction and yields
// the identity.
glm::quat FromForwardTo(const glm::vec3& normal) {
    if (glm::dot(normal, normal) < 1e-12f) return glm::quat(1, 0, 0, 0);
    const glm::vec3 n = glm::normalize(normal);
    const float cosine = n.z;                             // dot with +Z
    // Close to -Z both 1 + cosine and the cross product shrink to zero, leaving nothing to
    // normalize, so a fixed half turn is returned.
    if (cosine < -0.9999f) return glm::quat(0, 0, 1, 0);  // half a turn about Y
    const glm::vec3 axis = glm::cross(glm::vec3(0, 0, 1), n);
    return glm::normalize(glm::quat(1.0f + cosine, axis.x, axis.y, axis.z));
}

engine::SceneObject* Spawn(const engine::TemplateRef& effect, const glm::vec3& position,
                           const glm::quat& rotation, engine::Transform* parent) {
    engine::World* world = engine::World::Current();
    if (effect.Empty() || !world) return nullptr;
    return world->Instantiate(effect, position, rotation, parent);
}

void Stop(engine::Rigidbody* body) {
    if (!body) return;
    body->SetVelocity(glm::vec3(0.0f));
    body->SetAngularVelocity(glm::vec3(0.0f));
}

void StopAndRemove(engine::Rigidbody* body) {
    // A second call in the same frame ends here, because the first one already left the destroy
    // pending.
    if (!body || body->IsDestroyPending()) return;
    Stop(body);
    body->SetEnabled(false);  // out of the simulation now, gone at the end of the frame
    body->GetWorld().Destroy(body);
}

void ShowMeshes(engine::SceneObject& object, bool show) {
    std::vector<engine::MeshRenderer*> meshes;
    object.GetComponentsInChildren(meshes, true);
    for (engine::MeshRenderer* mesh : meshes) mesh->SetEnabled(show);
}

void DisableColliders(engine::SceneObject& object) {
    std::vector<engine::Collider*> colliders;
    object.GetComponentsInChildren(colliders, true);
    for (engine::Collider* collider : colliders) collider->SetEnabled(false);
}

void SetChildActive(engine::SceneObject& object, size_t index, bool active) {
    if (engine::Transform* child = object.Transform().Child(index)) {
        child->Object().SetActive(active);
    }
}

void ReportMissing(const engine::Component& component, std::string_view what) {
    component.GetWorld().ReportContent(fmt::format("{} on \"{}\": {}", component.Type().Name(),
                                                   engine::ObjectPath(component.Object()), what),
                                       false);
}

}  // namespace Projectiles
