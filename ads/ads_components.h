#pragma once

#include "platform/engine/registry.h"

/// Registers the component types of the ads folder (the ad bridge).
void RegisterAdsComponents(engine::Registry& registry);
