/*
 * Adds the navmesh components to a registry and hooks their bake into scene loading as the
 * contributor "navmesh".
 */
#include "platform/nav/register_nav_components.h"

#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_mesh_settings.h"

namespace engine {

void RegisterNavComponents(Registry& registry) {
    registry.Register<NavMeshSettings>();
    registry.Register<NavMeshAgent>();
    registry.AddSceneLoadContributor("navmesh", &NavMeshSettings::BakeOnLoad);
}

}  // namespace engine
