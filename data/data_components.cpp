/*
 * Makes DataManager known to the engine's registry under that name.
 */
#include "data/data_components.h"

#include "data/data_manager.h"

void RegisterDataComponents(engine::Registry& registry) {
    registry.Register<DataManager>("DataManager");
}
