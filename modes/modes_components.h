#pragma once

class TraceFields;

namespace engine {
class Registry;
}

/// Registers the game modes' and the city's component types (ForEverCtrl, CityGenerator, the
/// traffic).
void RegisterModesComponents(engine::Registry& registry);

/// Adds the trace fields of the city: "cars" (intact traffic cars) and "pedestrians" (live
/// pedestrians of the pavement spawners).
void RegisterModesTraceFields(TraceFields& fields);
