#pragma once

#include "core/camera/vistacam_floow_target.h"
#include "platform/engine/handle.h"
#include "platform/ui/pointer_events.h"

/// The camera's drag area: a widget over the free screen whose drags (a finger on a phone,
/// the mouse on the desktop) turn the follow target by the pointer's delta x 0.1. A game
/// controller's right stick turns it the same way.
class CameraRotate : public engine::Component, public engine::ui::DragHandler {
  public:
    /// The follow target it drives.
    engine::Handle<BaseMonoManager::CameraSpece::VistacamFloowTarget> cameraFollow;
    /// Drag units per second that the right stick gives at full tilt.
    float stickSpeed = 40.0f;

    void OnDrag(engine::ui::PointerEvent& e) override;
    void Update() override;
    static void Describe(engine::TypeBuilder<CameraRotate>& t);
};
