#pragma once

#include "platform/engine/registry.h"

/// Registers the component types of the data folder (the CSV data manager).
void RegisterDataComponents(engine::Registry& registry);
