#pragma once
// The motion of a visual effect over its life: it grows or shrinks, spins, throbs, drifts and
// fades in and out, and when its lifetime is over it goes away (destroyed, or switched off so
// that whoever switches it on again replays it). Each switch-on starts it from the beginning.
// It sets the scale only while growing or throbbing, so a tween may take the scale over.

#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/type_builder.h"

namespace engine {

class Material;
class Renderer;

/// What an effect does when its lifetime is over.
enum class EffectEnd { Destroy = 0, Deactivate = 1 };
void DescribeEnum(EnumBuilder<EffectEnd>& e);

/// Animates its object's scale, rotation, position and its renderer's opacity over a lifetime.
class EffectAnimator : public Component {
  public:
    float lifetime = 0.0f;                     ///< Seconds it lives (0: until its user removes it).
    EffectEnd endAction = EffectEnd::Destroy;  ///< What happens at the end of its lifetime.
    glm::vec3 scaleFrom{1.0f};                 ///< Scale at the start, times the authored scale.
    glm::vec3 scaleTo{1.0f};                   ///< Scale reached after scaleTime.
    float scaleTime = 0.0f;                    ///< Seconds to grow from scaleFrom to scaleTo.
    float pulse = 0.0f;                        ///< Throb of the scale, as a share of it.
    float pulseRate = 2.0f;                    ///< Throbs per second.
    glm::vec3 spin{0.0f};                      ///< Turn in degrees per second about its own axes.
    glm::vec3 drift{0.0f};                     ///< Movement in units per second in world axes.
    float fadeIn = 0.0f;                       ///< Seconds its opacity takes to come up.
    float fadeOut = 0.0f;                      ///< Seconds before the end in which it fades away.
    Color tint;                                ///< Multiplies its renderer's colour (white: as is).

    /// Seconds since it was last switched on.
    float Age() const { return age_; }

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    static void Describe(TypeBuilder<EffectAnimator>& t);

  private:
    // Scale, opacity and end of life at the current age.
    void Apply();

    glm::vec3 authoredScale_{1.0f};
    glm::vec3 authoredPosition_{0.0f};
    Renderer* renderer_ = nullptr;        // on the same object, so it lives as long as this
    std::shared_ptr<Material> material_;  // its own copy, when it tints or fades
    glm::vec4 baseColor_{1.0f};
    float age_ = 0.0f;
    bool grown_ = false;
};

}  // namespace engine
