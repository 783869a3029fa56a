/*
 * Makes the three camera component types known to a registry; VirtualCamera's definition arrives
 * through the state-driven group's header.
 */
#include "platform/vcam/register_vcam_components.h"

#include "platform/engine/registry.h"
#include "platform/vcam/camera_brain.h"
#include "platform/vcam/state_driven_camera.h"

namespace engine {

void RegisterVcamComponents(Registry& registry) {
    registry.Register<VirtualCamera>();
    registry.Register<StateDrivenCamera>();
    registry.Register<CameraBrain>();
}

}  // namespace engine
