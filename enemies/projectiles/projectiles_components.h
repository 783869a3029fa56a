#pragma once

#include "platform/engine/registry.h"

/// Registers the weapon emitter and the projectile components.
void RegisterProjectileComponents(engine::Registry& registry);
