#pragma once

#include <functional>
#include <vector>

#include "platform/engine/handle.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/ui_event.h"

namespace engine::ui {

/// What buttons, toggles and sliders share: an interactable flag, and a tint of their target
/// graphic while pressed or disabled.
class Selectable : public Component, public PointerDownHandler, public PointerUpHandler {
  public:
    bool interactable = true;                        ///< False: ignores pointers, shows disabled.
    Handle<Graphic> targetGraphic;                   ///< What it tints (default: a graphic on it).
    Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};       ///< Tint at rest.
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};   ///< Tint while held.
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};  ///< Tint while not interactable.

    /// Interactable, and no opacity group above it turns input off.
    bool IsInteractable() const;
    /// Sets the interactable flag.
    void SetInteractable(bool value) { interactable = value; }
    /// True while a pointer holds it down.
    bool IsPressed() const { return pressed_; }

    void Awake() override;
    void LateUpdate() override;
    void OnPointerDown(PointerEvent& e) override;
    void OnPointerUp(PointerEvent& e) override;

    template <class D>
    static void Describe(TypeBuilder<D>& t) {
        t.Field("interactable", &Selectable::interactable)
            .Field("targetGraphic", &Selectable::targetGraphic)
            .Field("normalColor", &Selectable::normalColor)
            .Field("pressedColor", &Selectable::pressedColor)
            .Field("disabledColor", &Selectable::disabledColor);
        t.Method("SetInteractable", &Selectable::SetInteractable);
    }

  protected:
    bool pressed_ = false;
};

/// A button: a click runs its handlers in order (the authored calls, then the code's).
class Button : public Selectable, public PointerClickHandler {
  public:
    UiEvent onClick;  ///< The click handlers.

    /// Runs the click handlers as a click does (when interactable).
    void Press();
    void Start() override;
    void OnPointerClick(PointerEvent& e) override;
    static void Describe(TypeBuilder<Button>& t);
};

/// A toggle: a click flips it; its check graphic shows while on.
class Toggle : public Selectable, public PointerClickHandler {
  public:
    bool isOn = false;        ///< The state.
    Handle<Graphic> graphic;  ///< Shown while on (the check mark).
    UiEvent onValueChanged;   ///< Authored calls on every change.

    /// Sets the state; runs the change handlers when it changed.
    void SetIsOn(bool value);
    /// Code handlers of the new state.
    void AddListener(std::function<void(bool)> listener) {
        listeners_.push_back(std::move(listener));
    }
    void Start() override;
    void LateUpdate() override;
    void OnPointerClick(PointerEvent& e) override;
    static void Describe(TypeBuilder<Toggle>& t);

  private:
    std::vector<std::function<void(bool)>> listeners_;
};

/// A slider: dragging along it sets a value between its ends; the fill and handle follow.
class Slider : public Selectable, public DragHandler {
  public:
    float minValue = 0.0f;             ///< Value at the left / bottom.
    float maxValue = 1.0f;             ///< Value at the right / top.
    float value = 0.0f;                ///< The value.
    bool wholeNumbers = false;         ///< Rounds to whole numbers.
    bool vertical = false;             ///< Runs bottom to top instead of left to right.
    Handle<RectTransform> fillRect;    ///< Stretched from the start to the value.
    Handle<RectTransform> handleRect;  ///< Placed at the value.
    UiEvent onValueChanged;            ///< Authored calls on every change.

    /// Sets the value (clamped, rounded); runs the change handlers when it changed.
    void SetValue(float v);
    /// The value as 0..1 between the ends.
    float NormalizedValue() const;
    void AddListener(std::function<void(float)> listener) {
        listeners_.push_back(std::move(listener));
    }
    void Start() override;
    void LateUpdate() override;
    void OnPointerDown(PointerEvent& e) override;
    void OnDrag(PointerEvent& e) override;
    static void Describe(TypeBuilder<Slider>& t);

  private:
    void SetFromPointer(glm::vec2 screen);
    std::vector<std::function<void(float)>> listeners_;
};

}  // namespace engine::ui
