#pragma once
// Everything a game component needs from the engine core.

#include "platform/engine/assets.h"
#include "platform/engine/component.h"
#include "platform/engine/file_io.h"
#include "platform/engine/handle.h"
#include "platform/engine/log.h"
#include "platform/engine/math.h"
#include "platform/engine/paths.h"
#include "platform/engine/prefs.h"
#include "platform/engine/random.h"
#include "platform/engine/record_io.h"
#include "platform/engine/registry.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
