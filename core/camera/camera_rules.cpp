#include "core/camera/camera_rules.h"

#include <algorithm>
#include <cmath>

namespace CameraRules {

namespace {
constexpr float kViewFieldOfView = 30.0f;
// Near the low pitch limit the view widens with the pitch: rotateX + 40.
constexpr float kLowViewMargin = 5.0f;
constexpr float kLowViewBase = 40.0f;
constexpr float kFieldOfViewLerp = 0.1f;

float DeadZoned(float v) {
    return std::fabs(v) < kDragDeadZone ? 0.0f : v;
}
}  // namespace

void ApplyDrag(OrbitAngles& angles, glm::vec2 d, float pitchSign, bool laser) {
    angles.rotateY += DeadZoned(d.x) * (laser ? kYawPerDragLaser : kYawPerDrag);
    float p = angles.rotateX + DeadZoned(d.y) * pitchSign;
    // Low limit first, then the high one: crossed limits end at the high one.
    p = std::max(p, angles.rotateXmin.x);
    p = std::min(p, angles.rotateXmin.y);
    angles.rotateX = p;
}

float NextFieldOfView(float current, const OrbitAngles& angles, bool flying) {
    float target = kViewFieldOfView;
    if (!flying && angles.rotateX < angles.rotateXmin.x + kLowViewMargin) {
        target = angles.rotateX + kLowViewBase;
    }
    return current + (target - current) * kFieldOfViewLerp;
}

}  // namespace CameraRules
