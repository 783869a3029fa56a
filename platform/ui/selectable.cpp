/*
 * Gives buttons, toggles and sliders their press state, tint and change events. Pointer handlers
 * change state at once, while LateUpdate redraws from that state every frame, so fields written
 * directly still show up, though without running any handlers. Interactability is worked out anew
 * on each query by walking up the tree, so a change in a group above takes effect without
 * notification.
 */
#include "platform/ui/selectable.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/scene_object.h"
#include "platform/ui/opacity_group.h"
#include "platform/ui/rect_transform.h"

namespace engine::ui {

bool Selectable::IsInteractable() const {
    if (!interactable) return false;
    // The walk starts at the widget's own object, so a group on it counts too. Disabled groups are
    // passed over, and one blocking group anywhere above is enough.
    for (const SceneObject* o = &Object(); o; o = o->Parent()) {
        const auto* group = o->GetComponent<OpacityGroup>();
        if (group && group->Enabled() && !group->interactable) return false;
    }
    return true;
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = Handle<Graphic>(GetComponent<Graphic>());
}

void Selectable::LateUpdate() {
    Graphic* g = targetGraphic.Get();
    if (!g) return;
    const bool on = IsInteractable();
    // Dropping the press here keeps a widget that is disabled while held from looking pressed when
    // it is enabled again.
    if (!on) pressed_ = false;
    g->SetTint((!on ? disabledColor : pressed_ ? pressedColor : normalColor).ToVec4());
}

void Selectable::OnPointerDown(PointerEvent&) {
    pressed_ = IsInteractable();
}

void Selectable::OnPointerUp(PointerEvent&) {
    pressed_ = false;
}

void Button::Describe(TypeBuilder<Button>& t) {
    t.Name("UI.Button").Base<Selectable>();
    t.Field("onClick", &Button::onClick);
    t.Method("Press", &Button::Press);
}

void Button::Start() {
    onClick.CheckCalls(*this, "onClick");
}

// Calls from code pass the same check as clicks, so a disabled button stays silent either way.
void Button::Press() {
    if (IsActiveAndEnabled() && IsInteractable()) onClick.Invoke();
}

void Button::OnPointerClick(PointerEvent&) {
    Press();
}

void Toggle::Describe(TypeBuilder<Toggle>& t) {
    t.Name("UI.Toggle").Base<Selectable>();
    t.Field("isOn", &Toggle::isOn)
        .Field("graphic", &Toggle::graphic)
        .Field("onValueChanged", &Toggle::onValueChanged);
    t.Method("SetIsOn", &Toggle::SetIsOn);
}

void Toggle::Start() {
    onValueChanged.CheckCalls(*this, "onValueChanged");
}

void Toggle::SetIsOn(bool value) {
    // Stopping on an equal value lets two toggles set each other from their handlers without
    // looping. The state is stored before the handlers run, so they read the new one.
    if (value == isOn) return;
    isOn = value;
    onValueChanged.Invoke();
    for (const auto& l : listeners_) l(isOn);
}

void Toggle::LateUpdate() {
    Selectable::LateUpdate();
    if (Graphic* g = graphic.Get()) g->SetEnabled(isOn);
}

void Toggle::OnPointerClick(PointerEvent&) {
    // Only the pointer path checks interactability; code may call SetIsOn on a disabled toggle.
    if (IsInteractable()) SetIsOn(!isOn);
}

void Slider::Describe(TypeBuilder<Slider>& t) {
    t.Name("UI.Slider").Base<Selectable>();
    t.Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("value", &Slider::value)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("vertical", &Slider::vertical)
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("onValueChanged", &Slider::onValueChanged);
    t.Method("SetValue", &Slider::SetValue);
}

void Slider::Start() {
    onValueChanged.CheckCalls(*this, "onValueChanged");
    // Brings the authored value into range without raising an event. The min and max pair allows
    // ends given in reverse order.
    value = std::clamp(value, std::min(minValue, maxValue), std::max(minValue, maxValue));
}

// Reversed ends work too: from 10 to 0, the value 7 gives (7 - 10) / (0 - 10) = 0.3. Equal ends
// give 0, avoiding a division by zero.
float Slider::NormalizedValue() const {
    if (maxValue == minValue) return 0.0f;
    return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetValue(float v) {
    v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (wholeNumbers) v = std::round(v);
    // Compared after rounding: with whole numbers, dragging from 8 to 8.3 rounds back to 8 and
    // raises nothing.
    if (v == value) return;
    value = v;
    onValueChanged.Invoke();
    for (const auto& l : listeners_) l(value);
}

void Slider::LateUpdate() {
    Selectable::LateUpdate();
    const float t = NormalizedValue();
    const int axis = vertical ? 1 : 0;
    // Only the anchors along the slider's axis are written, so the authored layout across it
    // survives. The next layout turns them into rects.
    if (RectTransform* fill = fillRect.Get()) {
        fill->anchorMin[axis] = 0.0f;
        fill->anchorMax[axis] = t;
    }
    if (RectTransform* handle = handleRect.Get()) {
        handle->anchorMin[axis] = t;
        handle->anchorMax[axis] = t;
    }
}

void Slider::SetFromPointer(glm::vec2 screen) {
    const RectTransform* rt = GetComponent<RectTransform>();
    if (!rt || !IsInteractable()) return;
    const UiRect& r = rt->Rect();
    const int axis = vertical ? 1 : 0;
    if (r.size[axis] <= 0.0f) return;
    // Local points are relative to the pivot, hence the subtraction of the rect's start. With
    // start -100 and size 200, a touch at 50 gives 0.75, or 7.5 on a slider from 0 to 10.
    const float t =
        std::clamp((rt->ScreenToLocal(screen)[axis] - r.min[axis]) / r.size[axis], 0.0f, 1.0f);
    SetValue(minValue + (maxValue - minValue) * t);
}

void Slider::OnPointerDown(PointerEvent& e) {
    Selectable::OnPointerDown(e);
    // A press alone already moves the value to the touched spot, before any drag.
    SetFromPointer(e.position);
}

void Slider::OnDrag(PointerEvent& e) {
    SetFromPointer(e.position);
}

}  // namespace engine::ui
