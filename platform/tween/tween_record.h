#pragma once
// One running tween as the manager stores it. Internal to the tween library.

#include <cstdint>

#include <glm/vec4.hpp>

#include "platform/engine/handle.h"
#include "platform/engine/math.h"
#include "platform/tween/ease.h"
#include "platform/tween/shake.h"
#include "platform/tween/tween_clock.h"
#include "platform/tween/tweenable.h"

namespace engine {

/// What a tween drives.
enum class TweenKind : std::uint8_t {
    Position,       ///< world position
    LocalPosition,  ///< local position
    LocalMoveBy,    ///< an offset added to the local position on top of other motion
    LocalScale,     ///< local scale
    Rotation,       ///< world rotation
    LocalRotation,  ///< local rotation
    ShakePosition,  ///< local position shaken about its start
    ShakeScale,     ///< local scale shaken about its start
    Opacity,        ///< a Tweenable<float>
    Colour,         ///< a Tweenable<Color>
};

/// Axis bits of position and scale tweens (bit 0 x, 1 y, 2 z): only these are written.
inline constexpr std::uint8_t kAllAxes = 7;

/// Rotations are stored in the record's vec4 slots as (x, y, z, w).
inline glm::vec4 QuatToVec4(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline glm::quat Vec4ToQuat(const glm::vec4& v) {
    return glm::quat(v.w, v.x, v.y, v.z);
}

/// Everything one tween needs from frame to frame.
struct TweenRecord {
    Handle<Transform> target;  ///< the driven object, or the owner of an opacity/colour target
    Tweenable<float>* opacity = nullptr;
    Tweenable<Color>* colour = nullptr;
    TweenClock clock;
    glm::vec4 from{0.0f};     ///< start value, taken when the tween starts
    glm::vec4 to{0.0f};       ///< end value (rotations as x, y, z, w; opacity in x)
    glm::vec4 applied{0.0f};  ///< share of a relative move written so far
    std::uint32_t generation = 1;
    std::uint64_t born = 0;  ///< first manager step that may advance it
    TweenKind kind = TweenKind::Position;
    Ease ease = kDefaultEase;
    std::uint8_t axes = kAllAxes;
    bool alive = false;
    bool paused = false;
    bool unscaled = false;
};

/// Reads the start value of the record's kind from its target.
void CaptureTweenStart(TweenRecord& record, Transform& target);
/// Writes the value at eased progress `t` (0 start, 1 end) to the record's target; shakes
/// take their offsets from `shake`.
void ApplyTween(TweenRecord& record, Transform& target, float t, ShakeOffsets& shake);

}  // namespace engine
