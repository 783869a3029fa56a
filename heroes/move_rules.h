#pragma once
// The rules of the heroes' movement components, apart from the bodies and controllers they
// drive: the direction value of a stick reading, the move vector of a step, the animation
// values each hero kind gets, and what ground keeping does with a probe's hit. The movement
// components (PlayerMoveCtrl, PlayerMove) apply them to the character controller and body.

#include <optional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace HeroMove {

/// How far above the ground a hero is still snapped onto it, in units.
inline constexpr float kSnapHeight = 3.0f;
/// Falling faster than this (units per second, downwards) is reset to kFallResetSpeed.
inline constexpr float kFallClampSpeed = 135.0f;
inline constexpr float kFallResetSpeed = 130.0f;
/// Heights below this are the ground plane itself.
inline constexpr float kGroundPlaneHeight = 0.2f;
/// The frame time the vertical flight speed was tuned at.
inline constexpr float kFlightTuningFrame = 1.0f / 60.0f;

/// The directions a move is taken along: the camera's, or the world's when there is none.
struct MoveAxes {
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
    glm::vec3 right{1.0f, 0.0f, 0.0f};
    glm::vec3 up{0.0f, 1.0f, 0.0f};
    bool camera = false;  ///< false: world axes, forward input scaled by 0.4, no turning

    /// The axes of a camera with this forward, right and up.
    static MoveAxes Camera(const glm::vec3& forward, const glm::vec3& right, const glm::vec3& up);
};

/// −180 pulling back (y < −0.2), 0 straight ahead (y > 0.8 and |x| < 0.6), else x × 90.
float DirectionValue(float x, float y);
/// The animation speed level of an input: 0 none, 1 small, 2 large (|x| or |f| above 0.4).
int SpeedLevel(float x, float f);
/// A direction flattened onto the ground plane and normalised; zero when it has no length.
glm::vec3 Flat(const glm::vec3& direction);

/// What one move step of PlayerMoveCtrl gives.
struct CtrlStep {
    bool hasInput = false;          ///< x or the forward input is not zero
    float dir = 0;                  ///< DirectionValue of the stick
    int level = 0;                  ///< SpeedLevel (0 without input)
    glm::vec3 move{0.0f};           ///< m_Move: multiplied by speed, speedUp and the frame time
    glm::vec3 camForward{0.0f};     ///< m_CamForward (with a camera and input)
    std::optional<glm::vec3> face;  ///< where the hero turns (yaw only), if it turns
};

/// Settings of a PlayerMoveCtrl step.
struct CtrlState {
    bool grounded = true;         ///< the character controller stands on ground
    bool isFly = false;           ///< flying
    bool isFlyCruises = false;    ///< cruise flight: forward along the camera
    float isFlyCruisesSpeed = 2;  ///< forward factor in cruise flight
    bool isLoackEnemy = false;    ///< the crosshair holds a target: walking keeps the facing
};

/// PlayerMoveCtrl's move step for the stick reading (x, y); a paused game passes (0, 0).
CtrlStep PlayerMoveCtrlStep(glm::vec2 stick, const CtrlState& state, const MoveAxes& axes);

/// What one move step of PlayerMove gives.
struct PlayerStep {
    bool moves = false;          ///< the controller moves this step
    float moveDir = 0;           ///< float "MoveDir"
    float speedParam = -2;       ///< float "Speed": −2 idle, 1 on foot, 2 flying
    glm::vec3 move{0.0f};        ///< m_Move: multiplied by speed, speedDefcult and the frame time
    glm::vec3 camForward{0.0f};  ///< m_CamForward (with a camera)
    std::optional<glm::vec3> face;  ///< where the hero turns (yaw only), if it turns
    bool faceCameraPoint = false;   ///< gliding: turn toward 100 units along the camera
};

/// Settings of a PlayerMove step.
struct PlayerState {
    bool grounded = true;                ///< the character controller stands on ground
    bool isFly = false;                  ///< flying
    bool isGloding = false;              ///< gliding
    float glodingSpeed = 1;              ///< gliding speed factor
    float flayY = 0;                     ///< vertical flight input (MoveFly)
    float speed = 5;                     ///< base move speed; also scales vertical flight
    glm::vec3 heroUp{0.0f, 1.0f, 0.0f};  ///< the hero's own up (gliding)
};

/// PlayerMove's move step for the stick reading (x, y); lockMove passes (0, 0). A stick held
/// on one axis, such as (0, 1) from the keys, moves the hero; vertical flight is a speed,
/// scaled by the frame time once, with the climb rate it was tuned to at 60 frames a second.
PlayerStep PlayerMoveStep(glm::vec2 stick, const PlayerState& state, const MoveAxes& axes);

/// What ground keeping does with the downward probe's hit.
enum class GroundAction {
    None,  ///< nothing was hit: leave the hero alone
    Fall,  ///< the ground is farther than kSnapHeight: pull the hero down
    Snap,  ///< within kSnapHeight: put the hero on the hit point and stop it
};
/// The action for a probe that hit at `distance` below the hero (nothing: no hit).
GroundAction KeepOnGround(std::optional<float> distance);
/// A falling body's velocity: below −kFallClampSpeed it is reset to (0, −kFallResetSpeed, 0).
glm::vec3 ClampFall(const glm::vec3& velocity);
/// Heights below kGroundPlaneHeight are put on the ground plane (0).
float OnGroundPlane(float height);

/// The brute's float "Speed" for a speed level: above 1, 2 when holding an object, else 1.
float HulkSpeed(int level, bool holding);
/// The flying hero's animation values for a speed level and direction value.
struct IronAnim {
    float speedUp = 3;  ///< the movement's speed multiplier
    float speed = -2;   ///< float "Speed"
    float moveDir = 0;  ///< float "MoveDir"
};
IronAnim IronChangeAnim(int level, float dir, bool flying);

}  // namespace HeroMove
