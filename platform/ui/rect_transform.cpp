/*
 * Computes where a widget's rectangle lies in its parent and how its local units map to screen
 * pixels. LayOut combines anchors, pivot and size with the object's transform and caches a rect
 * and a matrix; the point conversions and hit test read that cache. Parents must therefore be laid
 * out before their children, and a changed position shows in the conversions only after the next
 * LayOut.
 */
#include "platform/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/scene_object.h"

namespace engine::ui {

void RectTransform::Describe(TypeBuilder<RectTransform>& t) {
    t.Name("UI.RectTransform")
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("sizeDelta", &RectTransform::sizeDelta);
}

// In a parent 400 wide starting at 0, anchors 0 and 1 with sizeDelta -20 give width 380. With
// pivot 0.5 the rect starts at -190 and the pivot lies at 200 plus the position.
UiRect LayOutChildRect(const UiRect& parent, glm::vec2 anchorMin, glm::vec2 anchorMax,
                       glm::vec2 pivot, glm::vec2 sizeDelta, glm::vec2 position,
                       glm::vec2& pivotInParent) {
    const glm::vec2 lo = parent.min + anchorMin * parent.size;
    const glm::vec2 hi = parent.min + anchorMax * parent.size;
    const glm::vec2 size = (hi - lo) + sizeDelta;
    pivotInParent = lo + (hi - lo) * pivot + position;
    // The pivot is the local origin, which makes rotation and scale turn about it.
    return UiRect{-pivot * size, size};
}

UiMatrix UiTransform(glm::vec2 translate, float degrees, glm::vec2 scale) {
    const float r = glm::radians(degrees);
    const float c = std::cos(r), s = std::sin(r);
    // Columns: x axis, y axis, translation.
    return UiMatrix(glm::vec3(c * scale.x, s * scale.x, 0.0f),
                    glm::vec3(-s * scale.y, c * scale.y, 0.0f), glm::vec3(translate, 1.0f));
}

void RectTransform::LayOut(const UiRect& parentRect, const UiMatrix& parentToScreen) {
    const engine::Transform& t = Transform();
    glm::vec2 at;
    rect_ = LayOutChildRect(parentRect, anchorMin, anchorMax, pivot, sizeDelta,
                            glm::vec2(t.LocalPosition()), at);
    const float degrees = t.LocalEulerAngles().z;
    // The rightmost factor applies first: local point to parent units, then parent units to
    // screen.
    toScreen_ = parentToScreen * UiTransform(at, degrees, glm::vec2(t.LocalScale()));
}

void RectTransform::SetRoot(const UiRect& rect, const UiMatrix& toScreen) {
    rect_ = rect;
    toScreen_ = toScreen;
}

glm::vec2 RectTransform::ScreenToLocal(glm::vec2 screen) const {
    const float det = glm::determinant(toScreen_);
    if (std::abs(det) < 1e-12f) return glm::vec2(0.0f);  // scaled to nothing
    return glm::vec2(glm::inverse(toScreen_) * glm::vec3(screen, 1.0f));
}

glm::vec2 RectTransform::LocalToScreen(glm::vec2 local) const {
    return glm::vec2(toScreen_ * glm::vec3(local, 1.0f));
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screen) const {
    // ScreenToLocal answers (0, 0) for a collapsed matrix. That is the pivot, which usually lies
    // inside the rect, so the case must be refused before asking.
    if (std::abs(glm::determinant(toScreen_)) < 1e-12f) return false;
    return rect_.Contains(ScreenToLocal(screen));
}

// Under rotation any corner can be the outermost, so all four are mapped.
glm::vec4 RectTransform::ScreenBounds() const {
    const glm::vec2 a = LocalToScreen(rect_.min);
    const glm::vec2 b = LocalToScreen(rect_.Max());
    const glm::vec2 c = LocalToScreen({rect_.min.x, rect_.Max().y});
    const glm::vec2 d = LocalToScreen({rect_.Max().x, rect_.min.y});
    const glm::vec2 lo = glm::min(glm::min(a, b), glm::min(c, d));
    const glm::vec2 hi = glm::max(glm::max(a, b), glm::max(c, d));
    return {lo, hi - lo};
}

glm::vec2 RectTransform::AnchoredPosition() const {
    return glm::vec2(Transform().LocalPosition());
}

void RectTransform::SetAnchoredPosition(glm::vec2 position) {
    engine::Transform& t = Transform();
    t.SetLocalPosition({position, t.LocalPosition().z});
}

}  // namespace engine::ui
