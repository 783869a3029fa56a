#pragma once

#include "platform/engine/handle.h"
#include "platform/ui/image.h"
#include "platform/ui/joystick.h"
#include "platform/ui/text.h"
#include "platform/vcam/virtual_camera.h"

/// The UI test scene's driver: the joystick moves a cube, a model spins for the raw image,
/// the button's click counts and restarts the repeating radial cool-down, and the C key or the
/// camera button blends between two virtual cameras.
class UiTestDemo : public engine::Component {
  public:
    engine::Handle<engine::ui::Joystick> joystick;  ///< Steers the mover.
    engine::Handle<engine::SceneObject> mover;      ///< The cube.
    engine::Handle<engine::SceneObject> spinner;    ///< The model the second camera shows.
    engine::Handle<engine::ui::Image> coolDown;     ///< Radial overlay of the skill icon.
    engine::Handle<engine::ui::Text> clickLabel;    ///< Shows the click count.
    engine::Handle<engine::VirtualCamera> cameraA;  ///< One of the two blended cameras.
    engine::Handle<engine::VirtualCamera> cameraB;  ///< The other.
    float speed = 4.0f;                             ///< Cube speed, units per second.
    float coolDownSeconds = 3.0f;                   ///< Length of the cool-down.

    /// The button's handler: counts and restarts the cool-down.
    void OnDemoClick();
    /// Makes the other virtual camera live (the brain blends to it).
    void OnSwitchCamera();
    void Start() override;
    void Update() override;
    static void Describe(engine::TypeBuilder<UiTestDemo>& t);

  private:
    int clicks_ = 0;
    float coolDownLeft_ = 0.0f;
    glm::vec2 stick_{0.0f};
};
