#pragma once

#include "platform/engine/registry.h"

/// Registers the splash and the loading screen.
void RegisterLoadingComponents(engine::Registry& registry);
