/*
 * Moves a content widget within the limits of its viewport. Drags and wheel steps both end in
 * MoveBy, which applies the axis switches and the limits. Dragging also builds up a velocity in
 * units per second, and after release LateUpdate spends it as a decaying glide.
 */
#include "platform/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/scene_object.h"
#include "platform/engine/time.h"

namespace engine::ui {

void ScrollView::Describe(TypeBuilder<ScrollView>& t) {
    t.Name("UI.ScrollView")
        .Field("content", &ScrollView::content)
        .Field("viewport", &ScrollView::viewport)
        .Field("horizontal", &ScrollView::horizontal)
        .Field("vertical", &ScrollView::vertical)
        .Field("inertia", &ScrollView::inertia)
        .Field("decelerationRate", &ScrollView::decelerationRate)
        .Range(0, 1)
        .Field("scrollSensitivity", &ScrollView::scrollSensitivity);
}

void ScrollView::Awake() {
    if (!viewport) viewport = Handle<RectTransform>(GetComponent<RectTransform>());
}

glm::vec2 ScrollView::Offset() const {
    const RectTransform* c = content.Get();
    return c ? c->AnchoredPosition() : glm::vec2(0.0f);
}

glm::vec2 ScrollView::ToUnits(glm::vec2 pixels) const {
    const RectTransform* v = viewport.Get();
    if (!v) return pixels;
    const UiMatrix& m = v->ToScreen();
    // The length of the matrix's x column is the pixels per unit, whatever the rotation. At 2
    // pixels per unit, a 10 pixel drag is 5 units.
    const float ppu = std::sqrt(m[0][0] * m[0][0] + m[0][1] * m[0][1]);
    return ppu > 1e-6f ? pixels / ppu : pixels;
}

void ScrollView::MoveBy(glm::vec2 units) {
    RectTransform* c = content.Get();
    const RectTransform* v = viewport.Get();
    if (!c || !v) return;
    if (!horizontal) units.x = 0.0f;
    if (!vertical) units.y = 0.0f;
    // Content smaller than the viewport has no spare room and stays pinned at 0.
    const glm::vec2 spare = glm::max(c->Rect().size - v->Rect().size, glm::vec2(0.0f));
    glm::vec2 at = c->AnchoredPosition() + units;
    // Sideways the content moves left (negative x); up and down it moves up (positive y).
    at.x = std::clamp(at.x, -spare.x, 0.0f);
    at.y = std::clamp(at.y, 0.0f, spare.y);
    // Read before the move, to compare the distance covered with the distance asked. With 600
    // spare, a step of 30 from 590 stops at 600: 10 is not 30, so that axis loses its speed.
    const glm::vec2 was = c->AnchoredPosition();
    c->SetAnchoredPosition(at);
    // At an end the speed into it is lost.
    for (int a = 0; a < 2; ++a)
        if (std::abs(at[a] - was[a] - units[a]) > 1e-4f) velocity_[a] = 0.0f;
}

void ScrollView::LateUpdate() {
    if (dragging_ || !inertia || velocity_ == glm::vec2(0.0f)) return;
    const float dt = Time::UnscaledDeltaTime();
    // The power makes the decay independent of frame rate: at 0.135, a speed of 1000 is 135 after
    // one second, however many frames that took.
    velocity_ *= std::pow(decelerationRate, dt);
    // Decay alone would never reach zero, so the glide is ended here.
    if (glm::length(velocity_) < 1.0f) velocity_ = glm::vec2(0.0f);
    MoveBy(velocity_ * dt);
}

void ScrollView::OnBeginDrag(PointerEvent&) {
    dragging_ = true;
    // Touching gliding content catches it.
    velocity_ = glm::vec2(0.0f);
}

void ScrollView::OnDrag(PointerEvent& e) {
    const glm::vec2 units = ToUnits(e.delta);
    MoveBy(units);
    // The floor keeps a zero-length frame from dividing by zero. Each drag then takes 80% of the
    // new speed: from rest, a steady 500 reads 400, then 480.
    const float dt = std::max(Time::UnscaledDeltaTime(), 1e-4f);
    // The release speed follows the last frames' movement.
    velocity_ = glm::mix(velocity_, units / dt, 0.8f);
}

void ScrollView::OnEndDrag(PointerEvent&) {
    dragging_ = false;
    if (!inertia) velocity_ = glm::vec2(0.0f);
}

void ScrollView::OnScroll(PointerEvent& e) {
    // Wheel up shows what is above: the content moves down.
    MoveBy(glm::vec2(0.0f, -e.scrollDelta * scrollSensitivity));
}

}  // namespace engine::ui
