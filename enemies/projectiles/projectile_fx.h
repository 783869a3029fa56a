#pragma once
// Small pieces that every projectile does alike: facing a direction, placing an effect,
// stopping a body, hiding a mesh, switching a numbered child.

#include <string_view>

#include "platform/engine/math.h"
#include "platform/engine/world.h"

namespace engine {
class Rigidbody;
class SceneObject;
class Component;
}  // namespace engine

namespace Projectiles {

/// The rotation that turns +Z onto `normal` the shortest way.
glm::quat FromForwardTo(const glm::vec3& normal);
/// A copy of `effect` at a pose (nothing for an empty reference); null when it cannot load.
engine::SceneObject* Spawn(const engine::TemplateRef& effect, const glm::vec3& position,
                           const glm::quat& rotation, engine::Transform* parent = nullptr);
/// Zeroes a body's linear and angular velocity (nothing for null).
void Stop(engine::Rigidbody* body);
/// Stops a body and takes it out of the simulation for good (nothing for null).
void StopAndRemove(engine::Rigidbody* body);
/// Enables or disables every mesh renderer on `object` and below.
void ShowMeshes(engine::SceneObject& object, bool show);
/// Disables every collider on `object` and below.
void DisableColliders(engine::SceneObject& object);
/// Activates or deactivates child `index` of `object` (nothing when there is no such child).
void SetChildActive(engine::SceneObject& object, size_t index, bool active);
/// Logs once, naming the object, that a projectile misses a part it needs.
void ReportMissing(const engine::Component& component, std::string_view what);

}  // namespace Projectiles
