#pragma once

#include "platform/engine/registry.h"

namespace app {

/// Registers every game component type: one call per game folder.
void RegisterGameComponents(engine::Registry& registry);

}  // namespace app
