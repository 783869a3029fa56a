/*
 * Drives the rendered camera from the virtual ones. On each late update it fetches the
 * highest-priority virtual camera, lets the mixer blend towards it, and copies the mixed position,
 * rotation and field of view to its own object.
 */
#include "platform/vcam/camera_brain.h"

#include "platform/engine/scene_object.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/render/components/camera.h"
#include "platform/vcam/vcam_service.h"

namespace engine {

void CameraBrain::LateUpdate() {
    const Clock& clock = GetWorld().GetClock();
    // Unscaled time lets a blend go on while the game's time scale is 0.
    const float dt = ignoreTimeScale ? clock.unscaledDeltaTime : clock.deltaTime;
    VirtualCameraBase* live = VcamService::Of(GetWorld()).HighestPriority(nullptr);
    // The callback picks a blend by the names of the two camera objects, so renaming an object can
    // change which custom blend applies.
    mixer_.Update(live, dt, [this](const VirtualCameraBase* from, const VirtualCameraBase& to) {
        return FindBlend(customBlends, from ? from->Object().Name() : "", to.Object().Name(),
                         defaultBlend);
    });
    // With no live camera the rendered one keeps its last placement and field of view.
    if (!mixer_.Live()) return;
    const CameraState& shown = mixer_.Output();
    Transform().SetPositionAndRotation(shown.position, shown.rotation);
    // The Camera component is optional; without it the object is still moved.
    if (Camera* camera = GetComponent<Camera>()) camera->fieldOfView = shown.fieldOfView;
}

void CameraBrain::Describe(TypeBuilder<CameraBrain>& t) {
    t.Name("CameraBrain")
        .UpdateOrder(kCameraBrainUpdateOrder)
        .Field("defaultBlend", &CameraBrain::defaultBlend)
        .Field("customBlends", &CameraBrain::customBlends)
        .Field("ignoreTimeScale", &CameraBrain::ignoreTimeScale);
}

}  // namespace engine
