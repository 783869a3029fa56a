/*
 * Makes the component types of the modes and the city known to the engine's registry, with one
 * Register call per type; a new component type here needs its own line.
 */
#include "modes/modes_components.h"

#include "modes/city/city_generator.h"
#include "modes/for_ever_ctrl.h"
#include "modes/traffic/ai_born_center.h"
#include "modes/traffic/car_ctrl.h"
#include "modes/traffic/traffic_car.h"
#include "modes/traffic/traffic_system_2.h"
#include "modes/traffic/traffic_system_3.h"
#include "platform/engine/registry.h"

void RegisterModesComponents(engine::Registry& registry) {
    registry.Register<ForEverCtrl>();
    registry.Register<CityGenerator>();
    // City traffic.
    registry.Register<TrafficSystem_2>();
    registry.Register<TrafficSystem_3>();
    registry.Register<TrafficCar>();
    registry.Register<CarCtrl>();
    registry.Register<AiBornCenter>();
}
