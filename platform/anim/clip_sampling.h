#pragma once
// Values of keyframe tracks at a time: the bone pose a clip gives at one moment.

#include "platform/anim/clip.h"

#include <vector>

namespace engine {

/// The vector of `keys` at `time` (seconds); clamped to the first and last key.
glm::vec3 SampleVec3(const std::vector<Vec3Key>& keys, KeyInterpolation mode, float time);
/// The rotation of `keys` at `time` (seconds); clamped to the first and last key.
glm::quat SampleQuat(const std::vector<QuatKey>& keys, KeyInterpolation mode, float time);
/// The turn about the vertical axis (radians) of a rotation: where it takes +Z.
float YawOf(const glm::quat& rotation);

}  // namespace engine
