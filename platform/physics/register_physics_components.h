#pragma once

#include "platform/engine/registry.h"

namespace engine {

/// Registers Rigidbody, the colliders, CharacterController and PhysicsSettings.
void RegisterPhysicsComponents(Registry& registry);

}  // namespace engine
