/*
 * Makes three component types known to the registry the caller passes in; a further script needs
 * its own Register line here.
 */
#include "platform/testscenes/register_test_scene_components.h"

#include "platform/testscenes/crowd_run.h"
#include "platform/testscenes/scripted_walk.h"
#include "platform/testscenes/trigger_log.h"

namespace engine {

void RegisterTestSceneComponents(Registry& registry) {
    registry.Register<TriggerLog>();
    registry.Register<ScriptedWalk>();
    registry.Register<CrowdRun>();
}

}  // namespace engine
