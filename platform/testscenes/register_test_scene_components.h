#pragma once

#include "platform/engine/registry.h"

namespace engine {

/// Registers the scripts of the engine's test scenes (TriggerLog, ScriptedWalk, CrowdRun).
void RegisterTestSceneComponents(Registry& registry);

}  // namespace engine
