#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/math.h"
#include "platform/tween/ease.h"
#include "platform/tween/shake.h"
#include "platform/tween/tweenable.h"

namespace engine {

class Material;
class SceneObject;
class Transform;
class TweenManager;
struct TweenRecord;
enum class TweenKind : std::uint8_t;

/// One axis of a position or scale.
enum class TweenAxis : std::uint8_t { X, Y, Z };

/// A handle to one tween, with the factories that start tweens on the target's world.
/// Setters return the handle, so a tween reads as one line:
/// `Tween::Rotate(obj, {0, 90, 0}, 0.2f).SetEase(Ease::Linear).OnComplete(done);`
/// Tweens run on scaled game time, use `kDefaultEase` (out-quad) and play once unless told
/// otherwise; start values are read when the tween first moves. A tween ends without its
/// callback when its scene object is destroyed. A handle stays safe to use after its tween
/// ended (calls do nothing); it must not outlive its manager.
class Tween {
  public:
    /// An empty handle: every call on it does nothing.
    Tween() = default;

    /// Moves the world position to `to`.
    static Tween Move(SceneObject& object, const glm::vec3& to, float duration);
    /// Moves one axis of the world position; the other axes stay free for other motion.
    static Tween MoveAxis(SceneObject& object, TweenAxis axis, float to, float duration);
    /// Moves the local position to `to`.
    static Tween LocalMove(SceneObject& object, const glm::vec3& to, float duration);
    /// Moves one axis of the local position; the other axes stay free for other motion.
    static Tween LocalMoveAxis(SceneObject& object, TweenAxis axis, float to, float duration);
    /// Adds `offset` to the local position over the duration, on top of any other motion.
    static Tween LocalMoveBy(SceneObject& object, const glm::vec3& offset, float duration);
    /// Scales uniformly to `to` on every axis.
    static Tween Scale(SceneObject& object, float to, float duration);
    /// Scales to the vector `to`.
    static Tween Scale(SceneObject& object, const glm::vec3& to, float duration);
    /// Scales one axis; the other axes stay free.
    static Tween ScaleAxis(SceneObject& object, TweenAxis axis, float to, float duration);
    /// Turns the world rotation to Euler angles in degrees, the shortest way.
    static Tween Rotate(SceneObject& object, const glm::vec3& eulerDegrees, float duration);
    /// Turns the world rotation to `to`, the shortest way.
    static Tween Rotate(SceneObject& object, const glm::quat& to, float duration);
    /// Turns the local rotation to Euler angles in degrees, the shortest way.
    static Tween LocalRotate(SceneObject& object, const glm::vec3& eulerDegrees, float duration);
    /// Turns the local rotation to `to`, the shortest way.
    static Tween LocalRotate(SceneObject& object, const glm::quat& to, float duration);
    /// Shakes the local position about its start and returns there; linear ease by default.
    static Tween ShakePosition(SceneObject& object, float duration, const ShakeSettings& shake);
    /// Shakes the local scale about its start and returns there; linear ease by default.
    static Tween ShakeScale(SceneObject& object, float duration, const ShakeSettings& shake);
    /// Fades an opacity (a widget's or an opacity group's) to `to`; ends with `owner`.
    static Tween Fade(SceneObject& owner, Tweenable<float>& opacity, float to, float duration);
    /// Tweens a colour (a material's) to `to`; ends with `owner`.
    static Tween ColorTo(SceneObject& owner, Tweenable<Color>& colour, const Color& to,
                         float duration);

    /// Tweens a material's colour to `to`; keeps the material alive and ends with `owner`.
    static Tween MaterialColor(SceneObject& owner, std::shared_ptr<Material> material,
                               const Color& to, float duration);

    /// Chooses the ease.
    Tween& SetEase(Ease ease);
    /// Plays `loops` times, restarting from the start each time; -1 restarts forever.
    Tween& SetLoops(int loops);
    /// Waits this many seconds before starting.
    Tween& SetDelay(float seconds);
    /// Runs on real time instead of scaled game time (UI that must move while paused).
    Tween& SetIgnoreTimeScale(bool ignore = true);
    /// Seeds a shake's random directions (by default they come from engine::Random).
    Tween& SetSeed(std::uint64_t seed);
    /// Runs `callback` once when the tween ends on its own (not when killed or its object dies).
    Tween& OnComplete(std::function<void()> callback);

    /// Stops advancing until Play.
    void Pause();
    /// Resumes a paused tween.
    void Play();
    /// Ends the tween where it stands, without its callback.
    void Kill();
    /// True until the tween ends (completed, killed, or its object destroyed).
    bool IsActive() const;
    /// True while active and not paused.
    bool IsPlaying() const;

  private:
    friend class TweenManager;
    Tween(TweenManager* manager, std::uint32_t slot, std::uint32_t generation)
        : manager_(manager), slot_(slot), generation_(generation) {}
    TweenRecord* Record() const;
    static Tween Start(TweenKind kind, Transform& target, const glm::vec4& to, std::uint8_t axes,
                       float duration);
    static Tween Shake(TweenKind kind, SceneObject& object, float duration,
                       const ShakeSettings& shake);

    TweenManager* manager_ = nullptr;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

}  // namespace engine
