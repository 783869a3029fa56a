#pragma once

#include <glm/vec2.hpp>

namespace engine {
class SceneObject;
}

namespace engine::ui {

/// One pointer (a finger, or the mouse) as the event system sees it.
struct PointerEvent {
    int pointerId = 0;               ///< The touch's finger id.
    glm::vec2 position{0.0f};        ///< Pixels, bottom-left origin.
    glm::vec2 delta{0.0f};           ///< Movement since the last event, pixels.
    glm::vec2 pressPosition{0.0f};   ///< Where it went down.
    float scrollDelta = 0.0f;        ///< Scroll events: wheel steps (up positive).
    bool dragging = false;           ///< It moved past the drag threshold.
    SceneObject* pressed = nullptr;  ///< The object that took the press, if any.
};

/// Components implement the events they want; the system calls the first component up the
/// tree from the widget under the pointer that implements each.
class PointerDownHandler {
  public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(PointerEvent& e) = 0;
};
class PointerUpHandler {
  public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(PointerEvent& e) = 0;
};
class PointerClickHandler {
  public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(PointerEvent& e) = 0;
};
class BeginDragHandler {
  public:
    virtual ~BeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEvent& e) = 0;
};
class DragHandler {
  public:
    virtual ~DragHandler() = default;
    virtual void OnDrag(PointerEvent& e) = 0;
};
class EndDragHandler {
  public:
    virtual ~EndDragHandler() = default;
    virtual void OnEndDrag(PointerEvent& e) = 0;
};
class ScrollHandler {
  public:
    virtual ~ScrollHandler() = default;
    virtual void OnScroll(PointerEvent& e) = 0;
};

/// Gets the pointers that went down over no widget: the camera drag of the game view.
class AreaHandler {
  public:
    virtual ~AreaHandler() = default;
    virtual void OnAreaDown(const PointerEvent& /*e*/) {}
    virtual void OnAreaDrag(const PointerEvent& /*e*/) {}
    virtual void OnAreaUp(const PointerEvent& /*e*/) {}
};

}  // namespace engine::ui
