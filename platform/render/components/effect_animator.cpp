/*
 * Runs an effect from a single age that returns to zero on each enable and grows by the frame
 * time. Awake records the authored scale, position and colour, so it has to come before OnEnable,
 * which rewinds to them. Update turns and moves the object step by step, then Apply works out
 * scale and opacity afresh from the age, or ends the effect once its lifetime is reached.
 */
#include "platform/render/components/effect_animator.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/engine/scene_object.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/render/components/renderer.h"

namespace engine {

void DescribeEnum(EnumBuilder<EffectEnd>& e) {
    e.Name("EffectEnd")
        .Value("Destroy", EffectEnd::Destroy)
        .Value("Deactivate", EffectEnd::Deactivate);
}

void EffectAnimator::Describe(TypeBuilder<EffectAnimator>& t) {
    t.Name("EffectAnimator")
        .Field("lifetime", &EffectAnimator::lifetime)
        .Range(0, 3600)
        .Field("endAction", &EffectAnimator::endAction)
        .Field("scaleFrom", &EffectAnimator::scaleFrom)
        .Field("scaleTo", &EffectAnimator::scaleTo)
        .Field("scaleTime", &EffectAnimator::scaleTime)
        .Range(0, 3600)
        .Field("pulse", &EffectAnimator::pulse)
        .Range(0, 1)
        .Field("pulseRate", &EffectAnimator::pulseRate)
        .Range(0, 100)
        .Field("spin", &EffectAnimator::spin)
        .Field("drift", &EffectAnimator::drift)
        .Field("fadeIn", &EffectAnimator::fadeIn)
        .Range(0, 3600)
        .Field("fadeOut", &EffectAnimator::fadeOut)
        .Range(0, 3600)
        .Field("tint", &EffectAnimator::tint);
}

void EffectAnimator::Awake() {
    authoredScale_ = Transform().LocalScale();
    authoredPosition_ = Transform().LocalPosition();
    renderer_ = GetComponent<Renderer>();
    // Only a tinted or fading effect needs a material of its own (the others keep sharing).
    if (renderer_ && (fadeIn > 0 || fadeOut > 0 || tint != Color::White())) {
        material_ = renderer_->Material();
        // The tint is multiplied in once here, so Apply only has to scale the alpha of this stored
        // colour.
        if (material_) baseColor_ = material_->Color() * tint.ToVec4();
    }
}

void EffectAnimator::OnEnable() {
    age_ = 0.0f;
    grown_ = false;
    Transform().SetLocalPosition(authoredPosition_);
    Apply();
}

void EffectAnimator::Update() {
    const float dt = Time::DeltaTime();
    age_ += dt;
    if (spin != glm::vec3(0.0f)) Transform().Rotate(spin * dt, true);
    if (drift != glm::vec3(0.0f)) Transform().Translate(drift * dt, false);
    Apply();
}

void EffectAnimator::Apply() {
    // A lifetime of zero never ends. Ending returns early, so the last scale and opacity stay as
    // they were.
    if (lifetime > 0 && age_ >= lifetime) {
        if (endAction == EffectEnd::Destroy) {
            GetWorld().Destroy(&Object());
        } else {
            Object().SetActive(false);
        }
        return;
    }
    // Growing (and the frame that finishes it) or throbbing: the scale is the effect's.
    const bool growing = scaleTime > 0 && !grown_;
    // The zero-age test lets the first call after an enable set the scale even when scaleTime is
    // 0; later frames then leave it alone unless the effect pulses.
    if (growing || pulse > 0 || age_ == 0.0f) {
        const float t = scaleTime > 0 ? std::min(age_ / scaleTime, 1.0f) : 1.0f;
        grown_ = t >= 1.0f;
        // Halfway through scaleTime, t is 0.5 and eased is 0.75, so growing from 0 to 2 has
        // already reached 1.5.
        const float eased = 1.0f - (1.0f - t) * (1.0f - t);  // fast at first, then settling
        glm::vec3 scale = authoredScale_ * (scaleFrom + (scaleTo - scaleFrom) * eased);
        if (pulse > 0) scale *= 1.0f + pulse * std::sin(age_ * pulseRate * glm::two_pi<float>());
        Transform().SetLocalScale(scale);
    }
    if (!material_) return;
    float opacity = 1.0f;
    if (fadeIn > 0) opacity = std::min(opacity, age_ / fadeIn);
    // With lifetime 2 and fadeOut 0.5, age 1.75 gives 0.5; earlier than 1.5 the ratio is above 1
    // and the minimum ignores it.
    if (fadeOut > 0 && lifetime > 0) opacity = std::min(opacity, (lifetime - age_) / fadeOut);
    glm::vec4 color = baseColor_;
    color.a *= std::clamp(opacity, 0.0f, 1.0f);
    material_->SetColor(color);
}

}  // namespace engine
