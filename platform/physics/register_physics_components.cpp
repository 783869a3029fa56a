/*
 * Passes the physics component types to the given registry, one Register call per type, and keeps
 * no state itself. A component type added to this set needs its own line.
 */
#include "platform/physics/register_physics_components.h"

#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_settings.h"
#include "platform/physics/rigidbody.h"

namespace engine {

void RegisterPhysicsComponents(Registry& registry) {
    registry.Register<Rigidbody>();
    registry.Register<BoxCollider>();
    registry.Register<SphereCollider>();
    registry.Register<CapsuleCollider>();
    registry.Register<MeshCollider>();
    registry.Register<CharacterController>();
    registry.Register<PhysicsSettings>();
}

}  // namespace engine
