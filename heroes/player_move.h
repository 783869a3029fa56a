#pragma once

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
class Animator;
class CharacterController;
class Rigidbody;
}  // namespace engine

/// Moves the HUD-driven heroes (the brute with HulkMove, the flying hero with its fly
/// button) under the movement joystick. It starts the game when created; the skill
/// controller, the HUD and the brute's combat reach it through the hero object. Without a
/// "JoystickMove" in the scene the input service's named axes are the report.
class PlayerMove : public engine::Component {
  public:
    /// Moves the hero with collisions.
    engine::Handle<engine::CharacterController> controller;
    /// Speed multiplier.
    float speedDefcult = 5;
    /// The movement joystick.
    engine::Handle<engine::ui::Joystick> joystick;
    /// Base move speed; also scales vertical flight.
    float speed = 5;
    /// Camera forward flattened and normalised, and the move of the last input.
    glm::vec3 m_CamForward{0.0f};
    glm::vec3 m_Move{0.0f};
    /// Camera forward and right of the last input.
    glm::vec3 _cameraForward{0.0f};
    glm::vec3 _cameraRight{0.0f};
    /// The hero's body.
    engine::Handle<engine::Rigidbody> m_rigidbody;
    /// The first animator among the hero's children (taken at first update).
    engine::Handle<engine::Animator> playerAnim;
    /// Flying (set and cleared by the fly button).
    bool isFly = false;
    /// Gliding (copied every frame from the fly button's gliding).
    bool isGloding = false;
    /// Gliding speed factor.
    float glodingSpeed = 1;
    /// The first 60 s of the ad timer have not run out.
    bool isShiPin = true;
    /// Vertical flight input, set every frame by MoveFly.
    float flayY = 0;
    /// Input is ignored while an attack, pick-up or throw plays.
    bool lockMove = false;

    /// The move step for one joystick report, each axis -1..1 ((0, 0) when released).
    void OnJoystickMove(glm::vec2 input);
    /// Sets the vertical flight input; a sinking input is refused within 2 units of ground.
    void MoveFly(float h);
    /// Toggles GameManager.IsFly; taking off lifts the hero 1 unit over 0.2 s.
    void OnFitFlyClick();
    /// Restarts the ground-crack effect (the child "FX_GroundCrack").
    void IsFire();
    /// Does nothing.
    void OffFire() {}

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;
    static void Describe(engine::TypeBuilder<PlayerMove>& t);

  private:
    void SetAnim(const char* name, float value);

    engine::Transform* camera_ = nullptr;
    int subscription_ = 0;                  // the joystick report, while subscribed
    std::vector<engine::RaycastHit> hits_;  // reused by MoveFly
};
