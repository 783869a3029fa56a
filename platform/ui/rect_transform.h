#pragma once

#include <glm/glm.hpp>

#include "platform/engine/type_builder.h"

namespace engine::ui {

/// A rectangle in some widget's local units: its bottom-left corner and size.
struct UiRect {
    glm::vec2 min{0.0f};   ///< Bottom-left corner.
    glm::vec2 size{0.0f};  ///< Width and height.
    glm::vec2 Max() const { return min + size; }
    bool Contains(glm::vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
};

/// A 2D affine map (local widget units to screen pixels): x' = m * (x, y, 1).
using UiMatrix = glm::mat3;

/// Where a widget sits in its parent's rectangle. The anchors are fractions of the parent's
/// rectangle; the size adds to the span between them; the pivot is the point that the object's
/// local position places (relative to the anchors' pivot-weighted point) and that rotation and
/// scale turn about. Rotation about z and scale come from the object's transform, so transform
/// tweens (move by, scale, rotate) animate widgets too. The canvas lays the tree out each frame.
class RectTransform : public Component {
  public:
    glm::vec2 anchorMin{0.5f, 0.5f};      ///< Lower-left anchor, 0..1 of the parent's rect.
    glm::vec2 anchorMax{0.5f, 0.5f};      ///< Upper-right anchor, 0..1 of the parent's rect.
    glm::vec2 pivot{0.5f, 0.5f};          ///< Pivot, 0..1 of this rect.
    glm::vec2 sizeDelta{100.0f, 100.0f};  ///< Size added to the anchors' span, in units.

    /// The rect laid out last, relative to the pivot, in this widget's units.
    const UiRect& Rect() const { return rect_; }
    /// Local units to screen pixels, as laid out last.
    const UiMatrix& ToScreen() const { return toScreen_; }
    /// A screen point in this widget's local units (as laid out last).
    glm::vec2 ScreenToLocal(glm::vec2 screen) const;
    /// A local point in screen pixels (as laid out last).
    glm::vec2 LocalToScreen(glm::vec2 local) const;
    /// True when the screen point falls inside the rect (rotation and scale included).
    bool ContainsScreenPoint(glm::vec2 screen) const;
    /// The screen-aligned box around the rect, in pixels: x, y, width, height.
    glm::vec4 ScreenBounds() const;
    /// The local position on x and y (the pivot's offset from the anchors).
    glm::vec2 AnchoredPosition() const;
    /// Sets the local position on x and y, keeping z.
    void SetAnchoredPosition(glm::vec2 position);

    /// Lays this widget out in its parent's rect and matrix; returns nothing, fills Rect and
    /// ToScreen.
    void LayOut(const UiRect& parentRect, const UiMatrix& parentToScreen);
    /// Lays out a root whose rect covers `rect` with the given matrix (canvases).
    void SetRoot(const UiRect& rect, const UiMatrix& toScreen);

    static void Describe(TypeBuilder<RectTransform>& t);

  private:
    UiRect rect_;
    UiMatrix toScreen_{1.0f};
};

/// The rect of a child laid out in `parent`: returns the child's rect relative to its pivot and
/// the pivot's place in the parent's units.
UiRect LayOutChildRect(const UiRect& parent, glm::vec2 anchorMin, glm::vec2 anchorMax,
                       glm::vec2 pivot, glm::vec2 sizeDelta, glm::vec2 position,
                       glm::vec2& pivotInParent);

/// Translate, rotate (degrees about z) and scale as one matrix.
UiMatrix UiTransform(glm::vec2 translate, float degrees, glm::vec2 scale);

}  // namespace engine::ui
