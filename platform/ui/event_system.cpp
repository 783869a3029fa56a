/*
 * Turns touches and mouse scroll into calls on widget handlers. The world's input phase calls
 * Process, which refreshes the canvases and passes each touch to Down, Move or Up. Down chooses
 * the press and drag objects and stores them in the finger's Pointer; later steps work from that
 * record, and only the click test looks again at what lies under the finger. The objects are held
 * as handles and read with Get at each step, because one may be gone by then. A press that hits no
 * widget stays with the area handlers until release.
 */
#include "platform/ui/event_system.h"

#include <algorithm>

#include "platform/engine/world.h"
#include "platform/input/input.hpp"
#include "platform/render/render_service.h"
#include "platform/ui/canvas.h"

namespace engine::ui {
namespace {

// Goes from a handler interface to the object that carries it by casting to Component; a handler
// that is not a component gives null.
template <class H>
SceneObject* OwnerOf(H* handler) {
    auto* c = dynamic_cast<Component*>(handler);
    return c ? &c->Object() : nullptr;
}

bool IsSelfOrBelow(const SceneObject* object, const SceneObject* ancestor) {
    for (const SceneObject* o = object; o; o = o->Parent())
        if (o == ancestor) return true;
    return false;
}

}  // namespace

UiEventSystem& UiEventSystem::Of(World& world) {
    if (auto* system = world.GetService<UiEventSystem>()) return *system;
    return world.AddService(std::make_unique<UiEventSystem>(world));
}

UiEventSystem::UiEventSystem(World& world) : world_(world) {
    // The callback captures `this`, so the destructor has to remove it before the world runs the
    // phase again.
    inputCallback_ = world.AddPhaseCallback(FramePhase::Input, [this](World& w) {
        if (const Input* input = w.GetService<Input>()) Process(*input);
    });
}

UiEventSystem::~UiEventSystem() {
    world_.RemovePhaseCallback(inputCallback_);
}

// Stores a bare pointer and ignores a repeat, so one RemoveCanvas undoes any number of adds. The
// canvas must be removed before it dies, as Refresh calls through the pointer.
void UiEventSystem::AddCanvas(Canvas* canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end())
        canvases_.push_back(canvas);
}

void UiEventSystem::RemoveCanvas(Canvas* canvas) {
    std::erase(canvases_, canvas);
}

void UiEventSystem::AddAreaHandler(AreaHandler* handler) {
    if (std::find(areas_.begin(), areas_.end(), handler) == areas_.end()) areas_.push_back(handler);
}

void UiEventSystem::RemoveAreaHandler(AreaHandler* handler) {
    std::erase(areas_, handler);
}

void UiEventSystem::Refresh() {
    screen_ = glm::vec2(RenderService::Of(world_).ScreenSize());
    // Top-most first: higher sorting order, then the later registered.
    std::stable_sort(canvases_.begin(), canvases_.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    for (Canvas* c : canvases_) c->Refresh(screen_);
}

SceneObject* UiEventSystem::RaycastObject(glm::vec2 screen) {
    Refresh();
    return Hit(screen);
}

// Tests the layout of the last Refresh, so callers must refresh first: Process does it once for
// all touches, RaycastObject on each call.
SceneObject* UiEventSystem::Hit(glm::vec2 screen) const {
    for (auto it = canvases_.rbegin(); it != canvases_.rend(); ++it) {
        if (const Canvas::Node* n = (*it)->Raycast(screen)) return &n->rect->Object();
    }
    return nullptr;
}

// False once the finger is lifted, even though its Pointer stays in the list.
bool UiEventSystem::IsPointerOverWidget(int pointerId) const {
    for (const Pointer& p : pointers_)
        if (p.live && p.id == pointerId) return p.overWidget;
    return false;
}

// Records are reused by finger id and not erased. A new one may move the vector's storage, so a
// returned reference must not be kept across another call.
UiEventSystem::Pointer& UiEventSystem::PointerFor(int id) {
    for (Pointer& p : pointers_)
        if (p.id == id) return p;
    pointers_.push_back(Pointer{});
    pointers_.back().id = id;
    return pointers_.back();
}

PointerEvent UiEventSystem::EventFor(const Pointer& p, glm::vec2 at) const {
    PointerEvent e;
    e.pointerId = p.id;
    e.position = at;
    // Movement since the last handled position: from (100, 100) to (106, 108) gives (6, 8).
    // Callers set `last` only after building their events, or the delta would be zero.
    e.delta = at - p.last;
    e.pressPosition = p.pressPosition;
    e.dragging = p.dragging;
    e.pressed = p.press.Get();
    return e;
}

void UiEventSystem::Process(const Input& input) {
    // Scroll comes before the touch check because the wheel can turn with no touch present.
    if (input.MouseScrollDelta() != 0.0f) Scroll(input.MousePosition(), input.MouseScrollDelta());
    if (input.TouchCount() == 0) return;
    Refresh();
    for (const Touch& t : input.Touches()) {
        switch (t.phase) {
            case TouchPhase::Began:
                Down(PointerFor(t.fingerId), t.position);
                break;
            case TouchPhase::Moved:
                Move(PointerFor(t.fingerId), t.position);
                break;
            case TouchPhase::Stationary:
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled: {
                // A canceled touch takes the same path as a lifted one, so handlers still get
                // their up and end drag; only the click is dropped.
                Up(PointerFor(t.fingerId), t.position, t.phase == TouchPhase::Canceled);
                break;
            }
        }
    }
}

void UiEventSystem::Down(Pointer& p, glm::vec2 at) {
    // Clears whatever the finger's previous press left behind, keeping just the id and marking it
    // live.
    p = Pointer{p.id, true};
    p.pressPosition = p.last = at;
    SceneObject* hit = Hit(at);
    PointerEvent e = EventFor(p, at);
    if (!hit) {
        for (AreaHandler* a : areas_) a->OnAreaDown(e);
        return;
    }
    p.overWidget = true;
    p.hit = Handle<SceneObject>(hit);
    SceneObject* press = nullptr;
    if (auto* down = FindHandler<PointerDownHandler>(hit)) {
        press = OwnerOf(down);
        // The event was built before the press object was known, so it is filled in here for the
        // handler.
        e.pressed = press;
        down->OnPointerDown(e);
    } else if (auto* click = FindHandler<PointerClickHandler>(hit)) {
        // With no down handler, the click handler's object becomes the press object, so Up can
        // still find it. A down handler anywhere up the chain takes precedence.
        press = OwnerOf(click);
    }
    p.press = Handle<SceneObject>(press);
    if (auto* drag = FindHandler<DragHandler>(hit)) p.drag = Handle<SceneObject>(OwnerOf(drag));
}

void UiEventSystem::Move(Pointer& p, glm::vec2 at) {
    // Ignores a finger whose press was not seen or has already ended.
    if (!p.live) return;
    if (!p.overWidget) {
        PointerEvent e = EventFor(p, at);
        for (AreaHandler* a : areas_) a->OnAreaDrag(e);
        p.last = at;
        return;
    }
    // Measured from the press point, not the last position, so slow movement adds up: a press at
    // (100, 100) now at (106, 108) is 10 pixels away and starts the drag. The flag is set even
    // when nothing handles drags, which also rules out a click.
    if (!p.dragging && glm::length(at - p.pressPosition) >= kDragThreshold) {
        p.dragging = true;
        if (SceneObject* d = p.drag.Get()) {
            PointerEvent e = EventFor(p, at);
            if (auto* begin = FindHandler<BeginDragHandler>(d)) begin->OnBeginDrag(e);
        }
    }
    // Not an else branch: the move that crosses the threshold sends begin drag and then the first
    // drag, both with the same delta.
    if (p.dragging) {
        if (SceneObject* d = p.drag.Get()) {
            PointerEvent e = EventFor(p, at);
            if (auto* drag = FindHandler<DragHandler>(d)) drag->OnDrag(e);
        }
    }
    p.last = at;
}

void UiEventSystem::Up(Pointer& p, glm::vec2 at, bool canceled) {
    if (!p.live) return;
    PointerEvent e = EventFor(p, at);
    // Cleared after the event is built but before any handler runs, so a handler that asks
    // IsPointerOverWidget already gets false for this finger.
    p.live = false;
    if (!p.overWidget) {
        for (AreaHandler* a : areas_) a->OnAreaUp(e);
        return;
    }
    SceneObject* press = p.press.Get();
    if (press) {
        if (auto* up = FindHandler<PointerUpHandler>(press)) up->OnPointerUp(e);
    }
    if (p.dragging) {
        if (SceneObject* d = p.drag.Get()) {
            if (auto* end = FindHandler<EndDragHandler>(d)) end->OnEndDrag(e);
        }
    } else if (press && !canceled) {
        // A click: released over what it pressed (or something below it), without dragging.
        SceneObject* over = Hit(at);
        auto* click = FindHandler<PointerClickHandler>(press);
        // The search from `press` may climb to a parent, so the owner is compared: if a child took
        // the press with its down handler and only its parent handles clicks, no click is sent.
        if (click && over && IsSelfOrBelow(over, press) && OwnerOf(click) == press)
            click->OnPointerClick(e);
    }
}

void UiEventSystem::Scroll(glm::vec2 screen, float steps) {
    // Refreshes by itself, since Process calls this before its own Refresh.
    SceneObject* hit = RaycastObject(screen);
    if (!hit) return;
    if (auto* s = FindHandler<ScrollHandler>(hit)) {
        PointerEvent e;
        e.position = screen;
        e.scrollDelta = steps;
        s->OnScroll(e);
    }
}

}  // namespace engine::ui
