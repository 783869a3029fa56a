// How each kind of tween reads its start value and writes its current one.
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/transform.h"
#include "platform/tween/tween_record.h"

namespace engine {

namespace {

// The current vector with the record's axes replaced by the interpolated value.
glm::vec3 Blend(const TweenRecord& record, glm::vec3 current, float t) {
    // Only the first three components are used here; w is dropped.
    const glm::vec3 from(record.from), to(record.to);
    // This path ignores `current`, so other motion of the object is overwritten. `t` is not
    // clamped: from 2 to 6, a `t` of 1.25 gives 7.
    if (record.axes == kAllAxes) return from + (to - from) * t;
    for (int axis = 0; axis < 3; ++axis) {
        // With axes 5 (bits 0 and 2), x and z are interpolated while y keeps the value just read
        // from the target.
        if (record.axes & (1u << axis)) {
            current[axis] = from[axis] + (to[axis] - from[axis]) * t;
        }
    }
    return current;
}

}  // namespace

// The manager calls this once, on the tween's first step past its delay, so the start is what the
// target holds then. Later loops reuse the same start.
void CaptureTweenStart(TweenRecord& record, Transform& target) {
    switch (record.kind) {
        case TweenKind::Position:
            record.from = glm::vec4(target.Position(), 0.0f);
            break;
        case TweenKind::LocalPosition:
        case TweenKind::ShakePosition:
            record.from = glm::vec4(target.LocalPosition(), 0.0f);
            break;
        case TweenKind::LocalMoveBy:
            // A relative move needs no start value, only a cleared running total for ApplyTween to
            // subtract from.
            record.applied = glm::vec4(0.0f);
            break;
        case TweenKind::LocalScale:
        case TweenKind::ShakeScale:
            record.from = glm::vec4(target.LocalScale(), 0.0f);
            break;
        case TweenKind::Rotation:
            record.from = QuatToVec4(target.Rotation());
            break;
        case TweenKind::LocalRotation:
            record.from = QuatToVec4(target.LocalRotation());
            break;
        case TweenKind::Opacity:
            // The pointer must be set before the first step, as Begin leaves it null.
            record.from = glm::vec4(record.opacity->TweenValue(), 0.0f, 0.0f, 0.0f);
            break;
        case TweenKind::Colour:
            record.from = record.colour->TweenValue().ToVec4();
            break;
    }
}

void ApplyTween(TweenRecord& record, Transform& target, float t, ShakeOffsets& shake) {
    switch (record.kind) {
        case TweenKind::Position:
            target.SetPosition(Blend(record, target.Position(), t));
            break;
        case TweenKind::LocalPosition:
            target.SetLocalPosition(Blend(record, target.LocalPosition(), t));
            break;
        case TweenKind::LocalMoveBy: {
            // Add only this frame's share, so other motion of the object is kept.
            const glm::vec4 share = record.to * t;
            // For a move of 10, `t` at 0.25 and then 0.5 gives shares of 2.5 and 5, so the second
            // frame adds 2.5. When a loop wraps, the share falls and the negative difference takes
            // the object back.
            target.SetLocalPosition(target.LocalPosition() + glm::vec3(share - record.applied));
            // Stored after the move, since storing it earlier would make the difference zero.
            record.applied = share;
            break;
        }
        case TweenKind::LocalScale:
            target.SetLocalScale(Blend(record, target.LocalScale(), t));
            break;
        case TweenKind::Rotation:
            // Slerp keeps the result a unit rotation and takes the shorter way round; the axis
            // bits play no part.
            target.SetRotation(glm::slerp(Vec4ToQuat(record.from), Vec4ToQuat(record.to), t));
            break;
        case TweenKind::LocalRotation:
            target.SetLocalRotation(glm::slerp(Vec4ToQuat(record.from), Vec4ToQuat(record.to), t));
            break;
        case TweenKind::ShakePosition:
            // Offsets are added to the captured start, not to the current position, so they do not
            // pile up from frame to frame.
            target.SetLocalPosition(glm::vec3(record.from) + shake.Sample(t));
            break;
        case TweenKind::ShakeScale:
            target.SetLocalScale(glm::vec3(record.from) + shake.Sample(t));
            break;
        case TweenKind::Opacity:
            record.opacity->SetTweenValue(record.from.x + (record.to.x - record.from.x) * t);
            break;
        case TweenKind::Colour:
            record.colour->SetTweenValue(
                Color::FromVec4(record.from + (record.to - record.from) * t));
            break;
    }
}

}  // namespace engine
