#pragma once
// The Animator component: runs an animator controller on the bones below its object.
//
// Every frame (the world's animation phase) it advances each layer's states on scaled time ×
// `speed`, takes the transitions whose conditions hold, blends the layers' clips into the bone
// transforms, moves the object by root motion when `applyRootMotion` is on, calls the events
// the clips passed on the object's components by method name, and then runs the IK pass:
// OnAnimatorIK(layer) for each layer with an IK pass, and the hand and foot goals set there.
// Bones are the scene objects below the animator's object, found by name.

#include "platform/anim/body_part.h"
#include "platform/anim/controller.h"
#include "platform/anim/human_bone.h"
#include "platform/engine/assets.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/type_builder.h"
#include "platform/vcam/animator_state_source.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

/// A limb end that IK can place.
enum class AvatarIKGoal : uint8_t { LeftFoot, RightFoot, LeftHand, RightHand };
/// A middle joint whose bend IK can steer.
enum class AvatarIKHint : uint8_t { LeftKnee, RightKnee, LeftElbow, RightElbow };

/// What a layer plays (see Animator::GetCurrentAnimatorStateInfo).
struct AnimatorStateInfo {
    const StateDef* state = nullptr;  ///< Null when nothing plays.
    float normalizedTime = 0;         ///< Loops so far plus the fraction of this one.
    float length = 0;                 ///< Seconds of one loop at speed 1.
    bool loop = false;

    /// True when the state's short name ("Idle") or full name ("Base Layer.Idle") is `name`.
    bool IsName(std::string_view name) const;
    /// The state's short name ("" when nothing plays).
    std::string_view Name() const;
};

class Animator : public Component, public AnimatorStateSource {
  public:
    /// Passed as normalizedTime to Play: keep the time when the state already plays.
    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

    AssetRef<AnimatorController> controller;  ///< The controller, by asset name.
    bool applyRootMotion = false;  ///< Moves the object by the clips' root motion (else in place).
    float speed = 1;               ///< Playback speed; 0 freezes time and events.

    /// Runs another controller (null: none); parameters and states start afresh.
    void SetController(std::shared_ptr<AnimatorController> controller);
    /// The running controller, or null.
    const AnimatorController* Controller() const;

    // --- parameters (unknown names and wrong kinds are logged once and ignored) ---
    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    void SetBool(std::string_view name, bool value);
    /// Sets a trigger; it stays set until a transition uses it or ResetTrigger.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    bool GetBool(std::string_view name) const;
    /// True when the controller has a parameter of this name.
    bool HasParameter(std::string_view name) const;

    // --- states (layer -1: the first layer that has the state) ---
    /// Switches to a state at once, from a normalised time (kKeepTime: 0, or the current time
    /// when the state already plays).
    void Play(std::string_view state, int layer = -1, float normalizedTime = kKeepTime);
    /// Cross-fades to a state over a duration given in loops of the current state.
    void CrossFade(std::string_view state, float normalizedDuration, int layer = -1,
                   float normalizedOffset = 0);
    /// Cross-fades to a state over `seconds`.
    void CrossFadeInFixedTime(std::string_view state, float seconds, int layer = -1,
                              float normalizedOffset = 0);
    /// The state a layer plays (the source while in a transition).
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    /// The state a layer fades to (empty when not in a transition).
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    /// True while a layer cross-fades.
    bool IsInTransition(int layer) const;
    /// 0..1: how far a layer's cross-fade has come (0 when not in one).
    float TransitionWeight(int layer) const;
    /// The short name of the state a layer plays ("" when none), for state-driven cameras.
    std::string_view CurrentStateName(int layer) const override;

    // --- layers ---
    int LayerCount() const;
    /// A layer by name, or -1.
    int GetLayerIndex(std::string_view name) const;
    float GetLayerWeight(int layer) const;
    /// Sets a layer's weight (0..1); the first layer always weighs 1.
    void SetLayerWeight(int layer, float weight);
    /// True when a layer's mask lets a body part through.
    bool GetMaskPart(int layer, BodyPart part) const;
    /// Lets a body part through a layer's mask or holds it back.
    void SetMaskPart(int layer, BodyPart part, bool on);

    // --- bones and root motion ---
    /// The transform of a humanoid bone below the object, or null.
    engine::Transform* GetBoneTransform(HumanBone bone) const;
    /// The root motion of the last frame, in world space (also when not applied).
    glm::vec3 DeltaPosition() const;
    /// The root turn of the last frame (about world up).
    glm::quat DeltaRotation() const;

    // --- IK (set inside OnAnimatorIK; goals are forgotten after each frame) ---
    void SetIKPosition(AvatarIKGoal goal, const glm::vec3& position);
    void SetIKRotation(AvatarIKGoal goal, const glm::quat& rotation);
    /// 0..1: how far the limb's end moves to the goal position.
    void SetIKPositionWeight(AvatarIKGoal goal, float weight);
    /// 0..1: how far the limb's end turns to the goal rotation.
    void SetIKRotationWeight(AvatarIKGoal goal, float weight);
    glm::vec3 GetIKPosition(AvatarIKGoal goal) const;
    glm::quat GetIKRotation(AvatarIKGoal goal) const;
    float GetIKPositionWeight(AvatarIKGoal goal) const;
    float GetIKRotationWeight(AvatarIKGoal goal) const;
    /// Where a knee or elbow should point when the limb bends.
    void SetIKHintPosition(AvatarIKHint hint, const glm::vec3& position);
    void SetIKHintPositionWeight(AvatarIKHint hint, float weight);

    /// Advances by `dt` scaled seconds (the animation phase calls it every frame).
    void Tick(float dt);
    /// Finds the bones again (after the rig below the object changed).
    void Rebind();

    /// The running state, internal to the animation service.
    struct Runtime;

    Animator();
    ~Animator() override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    static void Describe(TypeBuilder<Animator>& t);

  private:
    friend class AnimationService;
    std::unique_ptr<Runtime> rt_;
    int serviceIndex_ = -1;
};

}  // namespace engine
