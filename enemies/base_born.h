#pragma once

#include "platform/engine/component.h"

/// The common base of the two enemy spawners (crime-level spawner and road group).
class BaseBorn : public engine::Component {};
