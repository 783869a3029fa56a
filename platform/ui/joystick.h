#pragma once

#include <functional>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/engine/handle.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/rect_transform.h"

namespace engine::ui {

/// Where the stick sits when a touch starts.
enum class JoystickPlacement { Fixed, Dynamic };
void DescribeEnum(EnumBuilder<JoystickPlacement>& e);

/// The on-screen stick. Its own rect is the touch zone (give it a raycast-target graphic);
/// the background ring and the handle are children. Every frame while enabled it reports the
/// handle's offset over the radius (each axis -1..1, (0, 0) when released) to its
/// subscribers, and raises the value-changed event when that changed. Fixed placement keeps
/// the ring where it was authored; dynamic placement moves it to where the touch starts and
/// back when released. With no touch on it, the "Horizontal" and "Vertical" axes (WASD,
/// arrows, a controller's left stick) drive the same reports, when useInputAxes is set. While
/// the game is paused (see SetPauseQuery) the hidden part is hidden.
class Joystick : public Component,
                 public PointerDownHandler,
                 public DragHandler,
                 public PointerUpHandler {
  public:
    using Listener = std::function<void(glm::vec2)>;

    JoystickPlacement placement = JoystickPlacement::Fixed;  ///< Fixed or where touched.
    Handle<RectTransform> background;     ///< The ring (its centre is the stick's centre).
    Handle<RectTransform> handle;         ///< The knob, moved by the offset.
    Handle<SceneObject> hideWhilePaused;  ///< What hides while paused (default: the handle).
    float radius = 0.0f;                  ///< Units the handle travels; 0: half the ring's width.
    float deadZone = 0.0f;                ///< Reports shorter than this (0..1) are (0, 0).
    bool useInputAxes = true;             ///< The named axes drive it while untouched.

    /// Adds a subscriber of the per-frame report; returns an id for Unsubscribe.
    int Subscribe(Listener listener);
    /// Adds a subscriber of the value-changed event; returns an id for Unsubscribe.
    int OnValueChanged(Listener listener);
    /// Removes a subscriber of either kind.
    void Unsubscribe(int id);
    /// The value reported this frame.
    glm::vec2 Value() const { return value_; }
    /// True while a pointer holds it.
    bool IsTouched() const { return pointer_ >= 0; }
    /// Switches between fixed and dynamic placement.
    void SetPlacement(JoystickPlacement p);

    /// How every joystick learns that the game is paused (the game sets it once).
    static void SetPauseQuery(std::function<bool()> query);

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnPointerDown(PointerEvent& e) override;
    void OnDrag(PointerEvent& e) override;
    void OnPointerUp(PointerEvent& e) override;
    static void Describe(TypeBuilder<Joystick>& t);

  private:
    struct Subscriber {
        int id;
        bool everyFrame;
        Listener fn;
    };
    void Track(glm::vec2 screen);
    float RadiusUnits() const;
    glm::vec2 AxesValue() const;

    std::vector<Subscriber> subscribers_;
    int nextId_ = 1;
    int pointer_ = -1;
    glm::vec2 touchValue_{0.0f};
    glm::vec2 value_{0.0f};
    glm::vec2 lastReported_{0.0f};
    glm::vec2 restPosition_{0.0f};
};

/// The report of an offset (units from the centre) for a stick of `radius` units: the
/// offset over the radius, no longer than 1, and (0, 0) inside the dead zone.
glm::vec2 JoystickValue(glm::vec2 offset, float radius, float deadZone);

}  // namespace engine::ui
