#pragma once

#include "platform/engine/registry.h"

/// Registers the heroes' components.
void RegisterHeroComponents(engine::Registry& registry);
