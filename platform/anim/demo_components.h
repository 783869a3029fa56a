#pragma once
// Small components that show the animation system at work in test scenes: one cycles an
// animator through states on a timer, one reaches both hands to moving targets by IK.

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/math.h"
#include "platform/engine/type_builder.h"

#include <string>
#include <vector>

namespace engine {

class Animator;
class SceneObject;

/// Plays the first of `states` on the Animator of its object, then cross-fades to the next
/// every `period` seconds.
class AnimStateCycler : public Component {
  public:
    std::vector<std::string> states;  ///< State names, in turn.
    float period = 2;                 ///< Seconds on each state.
    float fade = 0.3f;                ///< Cross-fade seconds.
    int layer = 0;                    ///< The layer switched.

    void Start() override;
    void Update() override;
    static void Describe(TypeBuilder<AnimStateCycler>& t);

  private:
    Animator* animator_ = nullptr;
    float elapsed_ = 0;
    size_t next_ = 1;
};

/// Moves two targets on circles in front of the character and puts the hands on them in the
/// animator's IK pass.
class IKReachDemo : public Component {
  public:
    Handle<SceneObject> leftTarget;   ///< Where the left hand goes.
    Handle<SceneObject> rightTarget;  ///< Where the right hand goes.
    float radius = 0.25f;             ///< Of the targets' circles.
    float turnsPerSecond = 0.4f;      ///< How fast they go round.
    float weight = 1;                 ///< IK position weight, 0..1.

    void Start() override;
    void Update() override;
    void OnAnimatorIK(int layer) override;
    static void Describe(TypeBuilder<IKReachDemo>& t);

  private:
    Animator* animator_ = nullptr;
    glm::vec3 leftCentre_{0.0f}, rightCentre_{0.0f};
    float angle_ = 0;
};

}  // namespace engine
