/*
 * Turns one finger's drag, or the input axes when no finger is down, into a stick value no longer
 * than 1, and hands it to subscribers. The pointer handlers store only the touch value; Update
 * picks the source, moves the handle and reports, so several drags between two updates give one
 * report. LateUpdate then hides or shows a part according to a pause query shared by all
 * joysticks. Awake has to run before the ring first moves, because it records the position the
 * ring returns to.
 */
#include "platform/ui/joystick.h"

#include <algorithm>

#include "platform/engine/scene_object.h"
#include "platform/engine/world.h"
#include "platform/input/input.hpp"

namespace engine::ui {
namespace {

// A function-local static is built on first use, so the query can be set at any point of startup.
std::function<bool()>& PauseQuery() {
    static std::function<bool()> query;
    return query;
}

glm::vec2 ClampToCircle(glm::vec2 v) {
    const float len = glm::length(v);
    return len > 1.0f ? v / len : v;
}

}  // namespace

void DescribeEnum(EnumBuilder<JoystickPlacement>& e) {
    e.Name("UI.JoystickPlacement")
        .Value("Fixed", JoystickPlacement::Fixed)
        .Value("Dynamic", JoystickPlacement::Dynamic);
}

void Joystick::Describe(TypeBuilder<Joystick>& t) {
    t.Name("UI.Joystick")
        .Field("placement", &Joystick::placement)
        .Field("radius", &Joystick::radius)
        .Range(0, 10000)
        .Field("deadZone", &Joystick::deadZone)
        .Range(0, 1)
        .Field("useInputAxes", &Joystick::useInputAxes)
        .Child("background", &Joystick::background, "Background")
        .Child("handle", &Joystick::handle, "Background/Handle")
        .Field("hideWhilePaused", &Joystick::hideWhilePaused);
}

// With radius 100, offset (30, 40) gives (0.3, 0.4). With radius 40 it gives (0.75, 1), whose
// length 1.25 is cut to 1: (0.6, 0.8). A radius of zero or less yields (0, 0) instead of a
// division by zero.
glm::vec2 JoystickValue(glm::vec2 offset, float radius, float deadZone) {
    if (radius <= 0.0f) return glm::vec2(0.0f);
    const glm::vec2 v = ClampToCircle(offset / radius);
    return glm::length(v) < deadZone || glm::length(v) == 0.0f ? glm::vec2(0.0f) : v;
}

void Joystick::SetPauseQuery(std::function<bool()> query) {
    PauseQuery() = std::move(query);
}

void Joystick::Awake() {
    if (RectTransform* bg = background.Get()) restPosition_ = bg->AnchoredPosition();
    if (!hideWhilePaused && handle) hideWhilePaused = Handle<SceneObject>(&handle.Get()->Object());
}

// Both kinds of subscriber share one list and one id counter, so Unsubscribe needs only the id.
// Ids start at 1.
int Joystick::Subscribe(Listener listener) {
    subscribers_.push_back({nextId_, true, std::move(listener)});
    return nextId_++;
}

int Joystick::OnValueChanged(Listener listener) {
    subscribers_.push_back({nextId_, false, std::move(listener)});
    return nextId_++;
}

void Joystick::Unsubscribe(int id) {
    std::erase_if(subscribers_, [id](const Subscriber& s) { return s.id == id; });
}

void Joystick::SetPlacement(JoystickPlacement p) {
    placement = p;
    if (p == JoystickPlacement::Fixed) {
        // OnPointerUp restores the ring only under Dynamic, so a switch to Fixed in mid-touch must
        // put it back here.
        if (RectTransform* bg = background.Get()) bg->SetAnchoredPosition(restPosition_);
    }
}

float Joystick::RadiusUnits() const {
    if (radius > 0.0f) return radius;
    const RectTransform* bg = background.Get();
    // Before the first layout the rect is empty, and sizeDelta stands in for it. A ring 200 wide
    // gives 100.
    return bg ? 0.5f * std::max(bg->Rect().size.x, bg->sizeDelta.x) : 0.0f;
}

glm::vec2 Joystick::AxesValue() const {
    const Input* input = GetWorld().GetService<Input>();
    if (!input) return glm::vec2(0.0f);
    const glm::vec2 v(input->GetAxis(InputAxis::Horizontal), input->GetAxis(InputAxis::Vertical));
    // Two axes at full tilt, (1, 1), come out as about (0.71, 0.71), so diagonals are no stronger
    // than straight pushes.
    const glm::vec2 c = ClampToCircle(v);
    return glm::length(c) < deadZone ? glm::vec2(0.0f) : c;
}

void Joystick::Track(glm::vec2 screen) {
    RectTransform* bg = background.Get();
    if (!bg) return;
    // The pointer's offset from the ring's centre, in the ring's units.
    const glm::vec2 offset = bg->ScreenToLocal(screen) - (bg->Rect().min + 0.5f * bg->Rect().size);
    touchValue_ = JoystickValue(offset, RadiusUnits(), deadZone);
}

void Joystick::OnPointerDown(PointerEvent& e) {
    if (pointer_ >= 0) return;  // one finger steers it
    pointer_ = e.pointerId;
    RectTransform* zone = GetComponent<RectTransform>();
    RectTransform* bg = background.Get();
    if (placement == JoystickPlacement::Dynamic && zone && bg) {
        // The ring's anchors sit at the zone's centre; put its pivot under the finger.
        const glm::vec2 at = zone->ScreenToLocal(e.position);
        // Same anchor point as in LayOutChildRect: subtracting it makes the laid-out pivot land on
        // the touch. The ring must be a direct child of the zone for this to hold.
        const glm::vec2 anchorPoint =
            zone->Rect().min +
            zone->Rect().size * (bg->anchorMin + (bg->anchorMax - bg->anchorMin) * bg->pivot);
        bg->SetAnchoredPosition(at - anchorPoint);
        // Track reads the ring's matrix, which would still describe the old place until the next
        // layout.
        bg->LayOut(zone->Rect(), zone->ToScreen());
    }
    Track(e.position);
}

void Joystick::OnDrag(PointerEvent& e) {
    if (e.pointerId == pointer_) Track(e.position);
}

void Joystick::OnPointerUp(PointerEvent& e) {
    if (e.pointerId != pointer_) return;
    pointer_ = -1;
    // The next Update sees no touch and reports (0, 0) or the axes.
    touchValue_ = glm::vec2(0.0f);
    if (placement == JoystickPlacement::Dynamic) {
        if (RectTransform* bg = background.Get()) bg->SetAnchoredPosition(restPosition_);
    }
}

void Joystick::Update() {
    value_ = IsTouched() ? touchValue_ : (useInputAxes ? AxesValue() : glm::vec2(0.0f));
    if (RectTransform* h = handle.Get()) h->SetAnchoredPosition(value_ * RadiusUnits());
    const bool changed = value_ != lastReported_;
    lastReported_ = value_;
    // A handler may subscribe or leave: walk by index over the list as it was.
    const size_t n = subscribers_.size();
    for (size_t i = 0; i < n && i < subscribers_.size(); ++i) {
        const Subscriber& s = subscribers_[i];
        if (s.everyFrame || changed) s.fn(value_);
    }
}

void Joystick::LateUpdate() {
    const auto& paused = PauseQuery();
    if (SceneObject* part = hideWhilePaused.Get()) {
        // With no query set the part counts as unpaused. The state is enforced each LateUpdate, so
        // other code that deactivates the part is overruled while the game runs.
        const bool show = !(paused && paused());
        if (part->ActiveSelf() != show) part->SetActive(show);
    }
}

}  // namespace engine::ui
