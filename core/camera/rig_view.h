#pragma once
// What the camera rig's pieces read and write alike: the main camera's field of view (which
// the camera brain takes from the live virtual camera) and whether the hero flies.

#include <glm/vec2.hpp>

namespace engine {
class SceneObject;
}

namespace CameraRig {

/// The main camera's field of view (60 without a main camera).
float MainFieldOfView();
/// Sets the main camera's field of view, and that of the virtual camera its brain shows, so
/// the next frame keeps it.
void SetMainFieldOfView(float degrees);
/// True when `hero` carries a PlayerMove that flies; a hero without one walks.
bool HeroFlies(const engine::SceneObject* hero);
/// One drag of a rig's pitch and yaw (see CameraRules::ApplyDrag), then the main camera's
/// field of view steered after it.
void Drag(float& rotateX, float& rotateY, glm::vec2 rotateXmin, glm::vec2 d, float pitchSign,
          bool laser, bool flying);

}  // namespace CameraRig
