#pragma once
// What the camera rig's pieces read and write alike: the main camera's field of view (which
// the camera brain takes from the live virtual camera) and whether the hero flies.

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

}  // namespace CameraRig
