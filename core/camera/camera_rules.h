#pragma once
// The drag rules that the follow target and the follow camera share: how a drag turns the
// view, where the pitch stops and how the field of view follows a low view on the ground.

#include <glm/vec2.hpp>

namespace CameraRules {

/// A drag axis shorter than this (after the 0.1 scaling of pointer deltas) is ignored.
inline constexpr float kDragDeadZone = 0.2f;
/// Degrees of yaw per unit of horizontal drag, and while the super laser runs.
inline constexpr float kYawPerDrag = 4.5f;
inline constexpr float kYawPerDragLaser = 0.5f;
/// Pointer deltas (pixels) are scaled by this before they reach a drag step.
inline constexpr float kPointerDragScale = 0.1f;

/// Yaw and pitch added to a rig's base rotation, with the pitch limits.
struct OrbitAngles {
    float rotateX = 0;                    ///< pitch, degrees
    float rotateY = 0;                    ///< yaw, degrees
    glm::vec2 rotateXmin{-20.0f, 20.0f};  ///< x: lowest pitch, y: highest
};

/// One drag `d`: yaw by d.x (dead zone, 0.5 or 4.5 degrees a unit), pitch by d.y times
/// `pitchSign`, clamped first to at least the low limit, then to at most the high one.
void ApplyDrag(OrbitAngles& angles, glm::vec2 d, float pitchSign, bool laser);

/// The field of view after a drag: a tenth of the way from `current` towards 30, or towards
/// rotateX + 40 when the hero is on the ground and the pitch is within 5 degrees of its low
/// limit.
float NextFieldOfView(float current, const OrbitAngles& angles, bool flying);

}  // namespace CameraRules
