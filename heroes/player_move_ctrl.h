#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/routine.h"
#include "platform/engine/type_builder.h"
#include "platform/physics/physics_types.h"

namespace engine {
namespace ui {
class Joystick;
}  // namespace ui
class CharacterController;
class Rigidbody;
}  // namespace engine
class BaseAnimCtrl;
class HulkEventCtrl;

/// Moves a modular hero (the brute or the flying hero) under the movement joystick: walks and
/// turns along the camera, keeps the hero on the ground every physics step and feeds the
/// animation driver of its hero kind. Without a "JoystickMove" in the scene the input
/// service's named axes (the keys, a pad's stick, a script's axis events) are the report.
class PlayerMoveCtrl : public engine::Component {
  public:
    /// Which animation driver the hero has.
    enum class PlayerType : std::int32_t { HULK = 0, IRON = 1, SPRITE = 2 };

    /// Moves the hero with collisions; off while the hero idles falling or driving.
    engine::Handle<engine::CharacterController> controller;
    /// Speed multiplier; the flying hero's driver rewrites it (3 or 1.5).
    float speedUp = 5;
    /// The movement joystick: the object named "JoystickMove".
    engine::Handle<engine::ui::Joystick> joystick;
    /// Base move speed.
    float speed = 5;
    /// Camera forward flattened and normalised (last input).
    glm::vec3 m_CamForward{0.0f};
    /// Move direction of the last input.
    glm::vec3 m_Move{0.0f};
    /// Camera forward and right of the last input.
    glm::vec3 _cameraForward{0.0f};
    glm::vec3 _cameraRight{0.0f};
    /// The hero's body: gravity off, upright, moved by physics in Y only.
    engine::Handle<engine::Rigidbody> m_rigidbody;
    /// More than 3 units above the ground and being pulled down.
    bool fallDown = false;
    /// Flying.
    bool isFly = false;
    /// Cruise flight: constant forward flight along the camera.
    bool isFlyCruises = false;
    /// Forward factor in cruise flight.
    float isFlyCruisesSpeed = 2;
    /// The hero kind (authored).
    PlayerType playerType = PlayerType::HULK;
    /// Input goes to wall climbing instead of the controller.
    bool isClimbing = false;
    /// The first 60 s of the ad timer have not run out.
    bool isShiPin = true;
    /// Downward force while falling.
    int falldownspeed = 15;
    /// A landing is due: set while flying, consumed by the next touchdown.
    bool fallDownAnim = false;
    /// The ground-smash effect of the last landing.
    engine::Handle<engine::SceneObject> hitGo;

    /// The move step for one joystick report, each axis -1..1 ((0, 0) when released).
    void OnJoystickMove(glm::vec2 input);
    /// Feeds the hero kind's animation driver: `moveSpedd` 0 none, 1 small, 2 large input.
    void ChangeAnim(float moveSpedd, float dir);
    /// Starts flying.
    void OnFitFlyClick() { isFly = true; }
    /// Stops flying.
    void OnCloseFlyClick() { isFly = false; }
    /// Two seconds after a landing: the landing effect follows the hero.
    void IsFire();
    /// Does nothing.
    void OffFire() {}

    void Start() override;
    void OnDestroy() override;
    void Update() override;
    void FixedUpdate() override;
    static void Describe(engine::TypeBuilder<PlayerMoveCtrl>& t);

  private:
    void FallDown();
    void SetLayerWeights(float layer1, float layer2);

    engine::Transform* camera_ = nullptr;
    int subscription_ = 0;                        // the joystick report, while subscribed
    engine::Handle<BaseAnimCtrl> anim_;           // the driver of playerType
    engine::Handle<HulkEventCtrl> hulkEvent_;     // the brute's fights: is it holding?
    std::vector<engine::RaycastHit> groundHits_;  // reused every physics step
};
void DescribeEnum(engine::EnumBuilder<PlayerMoveCtrl::PlayerType>& e);
