#pragma once

#include "platform/engine/type_builder.h"
#include "platform/tween/tweenable.h"

namespace engine::ui {

/// Fades a widget and everything below it together, and decides whether pointers reach them.
/// Opacity tweens (Tween::Fade) drive its alpha.
class OpacityGroup : public Component, public Tweenable<float> {
  public:
    float alpha = 1.0f;          ///< Multiplies the opacity of everything below.
    bool blocksRaycasts = true;  ///< False: pointers pass through this subtree.
    bool interactable = true;    ///< False: buttons, toggles and sliders below ignore pointers.

    float TweenValue() const override { return alpha; }
    void SetTweenValue(const float& value) override { alpha = value; }
    static void Describe(TypeBuilder<OpacityGroup>& t) {
        t.Name("UI.OpacityGroup")
            .Field("alpha", &OpacityGroup::alpha)
            .Range(0, 1)
            .Field("blocksRaycasts", &OpacityGroup::blocksRaycasts)
            .Field("interactable", &OpacityGroup::interactable);
    }
};

/// Clips everything below a widget to the widget's rect (scroll view viewports, masks).
class Mask : public Component {
  public:
    bool showMaskGraphic = true;  ///< Draw the widget's own image too.
    static void Describe(TypeBuilder<Mask>& t) {
        t.Name("UI.Mask").Field("showMaskGraphic", &Mask::showMaskGraphic);
    }
};

}  // namespace engine::ui
