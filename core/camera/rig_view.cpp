/*
 * Reads and writes the main camera's field of view for the rig and applies drags to a rig's
 * angles. Writes go to the live virtual camera as well as to the main camera.
 */
#include "core/camera/rig_view.h"

#include "core/camera/camera_rules.h"
#include "heroes/player_move.h"
#include "platform/engine/scene_object.h"
#include "platform/render/components/camera.h"
#include "platform/vcam/camera_brain.h"
#include "platform/vcam/state_driven_camera.h"

namespace CameraRig {

float MainFieldOfView() {
    const engine::Camera* main = engine::Camera::Main();
    return main ? main->fieldOfView : 60.0f;
}

void SetMainFieldOfView(float degrees) {
    engine::Camera* main = engine::Camera::Main();
    if (!main) return;
    main->fieldOfView = degrees;
    const auto* brain = main->GetComponent<engine::CameraBrain>();
    if (!brain) return;
    engine::VirtualCameraBase* shown = brain->ActiveCamera();
    // A state-driven camera only shows one of its children, so the value must go to the live
    // child. If that is null or not a VirtualCamera, the cast below gives null and only the main
    // camera changes.
    if (auto* group = dynamic_cast<engine::StateDrivenCamera*>(shown)) shown = group->LiveChild();
    if (auto* vcam = dynamic_cast<engine::VirtualCamera*>(shown)) vcam->fieldOfView = degrees;
}

bool HeroFlies(const engine::SceneObject* hero) {
    if (!hero) return false;
    const auto* move = hero->GetComponent<PlayerMove>();
    return move && move->isFly;
}

void Drag(float& rotateX, float& rotateY, glm::vec2 rotateXmin, glm::vec2 d, float pitchSign,
          bool laser, bool flying) {
    // The rule works on a copy; only the two angles are written back, and the field of view is
    // computed from them after the drag.
    CameraRules::OrbitAngles angles{rotateX, rotateY, rotateXmin};
    CameraRules::ApplyDrag(angles, d, pitchSign, laser);
    rotateX = angles.rotateX;
    rotateY = angles.rotateY;
    SetMainFieldOfView(CameraRules::NextFieldOfView(MainFieldOfView(), angles, flying));
}

}  // namespace CameraRig
