/*
 * Adds the splash and loading screen component types to the registry.
 */
#include "ui/loading_components.h"

#include "ui/loding_panel.h"
#include "ui/qelvo_load_scene.h"

void RegisterLoadingComponents(engine::Registry& registry) {
    registry.Register<QelvoLoadScene>();
    registry.Register<LodingPanel>();
}
