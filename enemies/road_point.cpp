/*
 * Registers isBeLook by name with the engine's type description.
 */
#include "enemies/road_point.h"

#include "platform/engine/type_builder.h"

void RoadPoint::Describe(engine::TypeBuilder<RoadPoint>& t) {
    t.Field("isBeLook", &RoadPoint::isBeLook);
}
