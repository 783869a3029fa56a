/*
 * Starts tweens and gives callers a handle to adjust or end them. The factories here go through
 * Start, which has the manager of the target's world begin a record, then fills in the target
 * value and axes; fades, colours and shakes add their own data afterwards. A handle holds a
 * manager, a slot and a generation, and its methods look the record up afresh through Record, so
 * they do nothing once it is gone. Shake sequences and callbacks live in the manager under the
 * same slot.
 */
#include "platform/tween/tween.h"

#include <utility>

#include "platform/engine/random.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/tween/tween_manager.h"

namespace engine {

namespace {

// One bit per axis: X is 1, Y is 2, Z is 4.
std::uint8_t AxisBit(TweenAxis axis) {
    return static_cast<std::uint8_t>(1u << static_cast<unsigned>(axis));
}

// The zeros on the other axes are not targets; the mask from AxisBit goes along to say which
// component counts.
glm::vec4 OnAxis(TweenAxis axis, float value) {
    glm::vec4 v(0.0f);
    v[static_cast<int>(axis)] = value;
    return v;
}

// Random bits for a shake's seed, drawn from the game's shared generator so --seed replays it.
std::uint64_t ShakeSeed() {
    auto& random = Random::Shared();
    return (static_cast<std::uint64_t>(random.Next()) << 32) | random.Next();
}

}  // namespace

Tween Tween::Start(TweenKind kind, Transform& target, const glm::vec4& to, std::uint8_t axes,
                   float duration) {
    Tween tween = TweenManager::Of(target.Object().GetWorld()).Begin(kind, target, duration);
    // Dereferenced without a check, so Begin has to return a handle to a live record.
    TweenRecord& record = *tween.Record();
    record.to = to;
    record.axes = axes;
    return tween;
}

Tween Tween::Move(SceneObject& object, const glm::vec3& to, float duration) {
    return Start(TweenKind::Position, object.Transform(), glm::vec4(to, 0.0f), kAllAxes, duration);
}

Tween Tween::MoveAxis(SceneObject& object, TweenAxis axis, float to, float duration) {
    return Start(TweenKind::Position, object.Transform(), OnAxis(axis, to), AxisBit(axis),
                 duration);
}

Tween Tween::LocalMove(SceneObject& object, const glm::vec3& to, float duration) {
    return Start(TweenKind::LocalPosition, object.Transform(), glm::vec4(to, 0.0f), kAllAxes,
                 duration);
}

Tween Tween::LocalMoveAxis(SceneObject& object, TweenAxis axis, float to, float duration) {
    return Start(TweenKind::LocalPosition, object.Transform(), OnAxis(axis, to), AxisBit(axis),
                 duration);
}

Tween Tween::LocalMoveBy(SceneObject& object, const glm::vec3& offset, float duration) {
    // Here the record's `to` carries an offset, not a destination.
    return Start(TweenKind::LocalMoveBy, object.Transform(), glm::vec4(offset, 0.0f), kAllAxes,
                 duration);
}

Tween Tween::Scale(SceneObject& object, float to, float duration) {
    return Scale(object, glm::vec3(to), duration);
}

Tween Tween::Scale(SceneObject& object, const glm::vec3& to, float duration) {
    return Start(TweenKind::LocalScale, object.Transform(), glm::vec4(to, 0.0f), kAllAxes,
                 duration);
}

Tween Tween::ScaleAxis(SceneObject& object, TweenAxis axis, float to, float duration) {
    return Start(TweenKind::LocalScale, object.Transform(), OnAxis(axis, to), AxisBit(axis),
                 duration);
}

Tween Tween::Rotate(SceneObject& object, const glm::vec3& eulerDegrees, float duration) {
    return Rotate(object, EulerToQuat(eulerDegrees), duration);
}

Tween Tween::Rotate(SceneObject& object, const glm::quat& to, float duration) {
    // Normalised because blending rotations expects unit quaternions; packed into a vec4 so that
    // it fits the same `to` field as positions and colours.
    return Start(TweenKind::Rotation, object.Transform(), QuatToVec4(glm::normalize(to)), kAllAxes,
                 duration);
}

Tween Tween::LocalRotate(SceneObject& object, const glm::vec3& eulerDegrees, float duration) {
    return LocalRotate(object, EulerToQuat(eulerDegrees), duration);
}

Tween Tween::LocalRotate(SceneObject& object, const glm::quat& to, float duration) {
    return Start(TweenKind::LocalRotation, object.Transform(), QuatToVec4(glm::normalize(to)),
                 kAllAxes, duration);
}

Tween Tween::Shake(TweenKind kind, SceneObject& object, float duration,
                   const ShakeSettings& shake) {
    Tween tween = Start(kind, object.Transform(), glm::vec4(0.0f), kAllAxes, duration);
    // Replaces the default ease, which would bunch the peaks towards the start. A caller's SetEase
    // runs later, on the returned handle, and still wins.
    tween.Record()->ease = Ease::Linear;
    // The seed is drawn here even if SetSeed follows, so each shake advances the shared generator.
    tween.manager_->shakes_[tween.slot_] = ShakeOffsets(shake, ShakeSeed());
    return tween;
}

Tween Tween::ShakePosition(SceneObject& object, float duration, const ShakeSettings& shake) {
    return Shake(TweenKind::ShakePosition, object, duration, shake);
}

Tween Tween::ShakeScale(SceneObject& object, float duration, const ShakeSettings& shake) {
    return Shake(TweenKind::ShakeScale, object, duration, shake);
}

Tween Tween::Fade(SceneObject& owner, Tweenable<float>& opacity, float to, float duration) {
    // A single number travels in the x component. The owner supplies the world and the transform
    // that the tween is tied to.
    Tween tween = Start(TweenKind::Opacity, owner.Transform(), glm::vec4(to, 0.0f, 0.0f, 0.0f),
                        kAllAxes, duration);
    // Stores the address, so the opacity must stay in place while the tween runs.
    tween.Record()->opacity = &opacity;
    return tween;
}

Tween Tween::ColorTo(SceneObject& owner, Tweenable<Color>& colour, const Color& to,
                     float duration) {
    Tween tween = Start(TweenKind::Colour, owner.Transform(), to.ToVec4(), kAllAxes, duration);
    // As with Fade, the colour is held by address and must outlive the tween.
    tween.Record()->colour = &colour;
    return tween;
}

// The generation tells this handle's tween from a later one in the same slot. An empty handle
// gives null without touching a manager. Look the record up for each use instead of keeping the
// pointer.
TweenRecord* Tween::Record() const {
    return manager_ ? manager_->Find(slot_, generation_) : nullptr;
}

Tween& Tween::SetEase(Ease ease) {
    if (TweenRecord* record = Record()) record->ease = ease;
    return *this;
}

Tween& Tween::SetLoops(int loops) {
    if (TweenRecord* record = Record()) record->clock.SetLoops(loops);
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (TweenRecord* record = Record()) record->clock.SetDelay(seconds);
    return *this;
}

Tween& Tween::SetIgnoreTimeScale(bool ignore) {
    if (TweenRecord* record = Record()) record->unscaled = ignore;
    return *this;
}

Tween& Tween::SetSeed(std::uint64_t seed) {
    // Reseeding also restarts the peaks from the first one, while the tween's clock is left alone.
    // The live check matters because the slot may by then belong to another tween.
    if (Record()) manager_->shakes_[slot_].Reseed(seed);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    // There is one callback per slot, so a second call replaces the first.
    if (Record()) manager_->callbacks_[slot_] = std::move(callback);
    return *this;
}

void Tween::Pause() {
    // A paused tween keeps its record, so IsActive stays true and setters still work.
    if (TweenRecord* record = Record()) record->paused = true;
}

void Tween::Play() {
    if (TweenRecord* record = Record()) record->paused = false;
}

void Tween::Kill() {
    // The false asks for an end without the completion callback.
    if (Record()) manager_->Finish(slot_, false);
}

bool Tween::IsActive() const {
    return Record() != nullptr;
}

// Tests just the pause flag, so a tween still waiting out its delay counts as playing.
bool Tween::IsPlaying() const {
    const TweenRecord* record = Record();
    return record && !record->paused;
}

}  // namespace engine
