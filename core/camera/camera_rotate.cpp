/*
 * Turns two inputs into drag units for the follow target: pointer deltas as they arrive, and the
 * right stick once per update. Without a target both do nothing.
 */
#include "core/camera/camera_rotate.h"

#include "core/camera/camera_rules.h"

#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/input/input.hpp"

void CameraRotate::OnDrag(engine::ui::PointerEvent& e) {
    if (auto* target = cameraFollow.Get())
        target->CameraRotate(e.delta * CameraRules::kPointerDragScale);
}

void CameraRotate::Update() {
    auto* target = cameraFollow.Get();
    const engine::Input* input = GetWorld().GetService<engine::Input>();
    if (!target || !input) return;
    // The pad reports y downwards; pushing the stick up drags up.
    const glm::vec2 stick{input->GetControllerAxis(engine::GamepadAxis::RightX),
                          -input->GetControllerAxis(engine::GamepadAxis::RightY)};
    if (stick == glm::vec2(0.0f)) return;
    // The stick gives a rate, unlike a pointer delta, so it is scaled by the frame time: full tilt
    // at 60 frames a second gives 40 / 60, about 0.67 units.
    target->CameraRotate(stick * stickSpeed * engine::Time::DeltaTime());
}

void CameraRotate::Describe(engine::TypeBuilder<CameraRotate>& t) {
    t.Name("CameraRotate");
    t.Field("cameraFollow", &CameraRotate::cameraFollow)
        .Required()
        .Field("stickSpeed", &CameraRotate::stickSpeed)
        .Range(0, 1000);
}
