#pragma once

#include "platform/engine/registry.h"

namespace engine {

/// Registers NavMeshSettings and NavMeshAgent.
void RegisterNavComponents(Registry& registry);

}  // namespace engine
