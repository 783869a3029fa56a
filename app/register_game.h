#pragma once

#include "platform/engine/registry.h"

class TraceFields;

namespace app {

/// Registers every game component type: one call per game folder.
void RegisterGameComponents(engine::Registry& registry);
/// Adds every game folder's fields to a run's trace: one call per folder that has some.
void RegisterTraceFields(TraceFields& fields);

}  // namespace app
