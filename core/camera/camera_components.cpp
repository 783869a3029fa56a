/*
 * Hands the six camera component types to the registry it is given, one Register call per type, so
 * a caller needs only this function and none of the component headers.
 */
#include "core/camera/camera_components.h"

#include "core/camera/camera_follow.h"
#include "core/camera/camera_hide.h"
#include "core/camera/camera_rotate.h"
#include "core/camera/camera_shake.h"
#include "core/camera/collision_handling.h"
#include "core/camera/vistacam_floow_target.h"
#include "platform/engine/registry.h"

void RegisterCameraComponents(engine::Registry& registry) {
    registry.Register<BaseMonoManager::CameraSpece::VistacamFloowTarget>();
    registry.Register<BaseMonoManager::CameraSpece::CameraFollow>();
    registry.Register<CameraRotate>();
    registry.Register<CameraShake>();
    registry.Register<CollisionHandling>();
    registry.Register<CameraHide>();
}
