#include "modes/modes_components.h"

#include "modes/city/city_generator.h"
#include "modes/for_ever_ctrl.h"
#include "platform/engine/registry.h"

void RegisterModesComponents(engine::Registry& registry) {
    registry.Register<ForEverCtrl>();
    registry.Register<CityGenerator>();
}
