#pragma once

#include "platform/engine/handle.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/rect_transform.h"

namespace engine::ui {

/// Scrolls a content widget inside a viewport by dragging (with inertia after release) or
/// by the wheel. The content is anchored at the viewport's top-left (pivot 0, 1): its local
/// position is the scroll offset, kept so the content never leaves a gap at either end.
/// Put a Mask on the viewport to clip the content.
class ScrollView : public Component,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler,
                   public ScrollHandler {
  public:
    Handle<RectTransform> content;    ///< What scrolls.
    Handle<RectTransform> viewport;   ///< The visible window (default: this widget).
    bool horizontal = false;          ///< Scrolls sideways.
    bool vertical = true;             ///< Scrolls up and down.
    bool inertia = true;              ///< Keeps moving after a release.
    float decelerationRate = 0.135f;  ///< Share of the speed left after one second.
    float scrollSensitivity = 30.0f;  ///< Units per wheel step.

    /// The content's offset (its local position on x and y).
    glm::vec2 Offset() const;
    /// The current speed in units per second.
    glm::vec2 Velocity() const { return velocity_; }

    void Awake() override;
    void LateUpdate() override;
    void OnBeginDrag(PointerEvent& e) override;
    void OnDrag(PointerEvent& e) override;
    void OnEndDrag(PointerEvent& e) override;
    void OnScroll(PointerEvent& e) override;
    static void Describe(TypeBuilder<ScrollView>& t);

  private:
    void MoveBy(glm::vec2 units);
    glm::vec2 ToUnits(glm::vec2 pixels) const;
    bool dragging_ = false;
    glm::vec2 velocity_{0.0f};
};

}  // namespace engine::ui
