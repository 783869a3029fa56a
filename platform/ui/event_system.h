#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "platform/engine/handle.h"
#include "platform/ui/pointer_events.h"

namespace engine {
class World;
class Input;
class SceneObject;
}  // namespace engine

namespace engine::ui {

class Canvas;

/// Turns the frame's touches (and the mouse, which the input service reports as a touch)
/// into pointer events on the top-most widget under each: down, up, click (released over
/// what it pressed, without dragging), begin drag, drag and end drag (once it moved past the
/// threshold), and scroll. A pointer that goes down over no widget goes to the area handlers.
/// Runs in the world's input phase.
class UiEventSystem {
  public:
    /// Pixels a pointer moves before it drags (a drag is never a click).
    static constexpr float kDragThreshold = 10.0f;

    /// The world's event system, made on first use.
    static UiEventSystem& Of(World& world);
    explicit UiEventSystem(World& world);
    ~UiEventSystem();
    UiEventSystem(const UiEventSystem&) = delete;
    UiEventSystem& operator=(const UiEventSystem&) = delete;

    /// Canvases register while enabled.
    void AddCanvas(Canvas* canvas);
    void RemoveCanvas(Canvas* canvas);
    /// Area handlers get pointers that hit no widget (see AreaHandler).
    void AddAreaHandler(AreaHandler* handler);
    void RemoveAreaHandler(AreaHandler* handler);

    /// The widget object that a raycast at this screen point hits now, or null.
    SceneObject* RaycastObject(glm::vec2 screen);
    /// True while the pointer with this finger id went down over a widget.
    bool IsPointerOverWidget(int pointerId) const;
    /// Sends a scroll of `steps` (up positive) to the widget under `screen`.
    void Scroll(glm::vec2 screen, float steps);
    /// Handles this frame's touches (the input phase calls it).
    void Process(const Input& input);

  private:
    struct Pointer {
        int id = 0;
        bool live = false;
        bool overWidget = false;
        bool dragging = false;
        glm::vec2 pressPosition{0.0f};
        glm::vec2 last{0.0f};
        Handle<SceneObject> press;  // the object with the down or click handler
        Handle<SceneObject> drag;   // the object with the drag handlers
        Handle<SceneObject> hit;    // what it went down on
    };
    void Refresh();
    SceneObject* Hit(glm::vec2 screen) const;  // on the layout of the last Refresh
    void Down(Pointer& p, glm::vec2 at);
    void Move(Pointer& p, glm::vec2 at);
    void Up(Pointer& p, glm::vec2 at, bool canceled);
    Pointer& PointerFor(int id);
    PointerEvent EventFor(const Pointer& p, glm::vec2 at) const;

    World& world_;
    int inputCallback_ = -1;
    std::vector<Canvas*> canvases_;
    std::vector<AreaHandler*> areas_;
    std::vector<Pointer> pointers_;
    glm::vec2 screen_{1280.0f, 720.0f};
};

/// The first component at or above `object` that implements handler H, or null.
template <class H>
H* FindHandler(SceneObject* object);

}  // namespace engine::ui

#include "platform/ui/event_system_inl.h"
