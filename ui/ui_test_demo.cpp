/*
 * Turns UI events into stored state that a per-frame update applies to the scene. Start subscribes
 * to the joystick, and Update moves the cube by the last vector received. Clicks refill the same
 * countdown that Update drains and draws as a fill fraction. Handles are checked for null before
 * use, so a missing object disables only its own effect.
 */
#include "ui/ui_test_demo.h"

#include <algorithm>

#include "platform/engine/scene_object.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/input/input.hpp"

void UiTestDemo::Describe(engine::TypeBuilder<UiTestDemo>& t) {
    t.Name("UITest.Demo")
        .Field("joystick", &UiTestDemo::joystick)
        .Field("mover", &UiTestDemo::mover)
        .Field("spinner", &UiTestDemo::spinner)
        .Field("coolDown", &UiTestDemo::coolDown)
        .Field("clickLabel", &UiTestDemo::clickLabel)
        .Field("cameraA", &UiTestDemo::cameraA)
        .Field("cameraB", &UiTestDemo::cameraB)
        .Field("speed", &UiTestDemo::speed)
        .Field("coolDownSeconds", &UiTestDemo::coolDownSeconds)
        .Range(0.1, 60);
    t.Method("OnDemoClick", &UiTestDemo::OnDemoClick);
    t.Method("OnSwitchCamera", &UiTestDemo::OnSwitchCamera);
}

void UiTestDemo::Start() {
    // The callback captures this, so it must not run once the component is gone.
    if (auto* stick = joystick.Get()) stick->Subscribe([this](glm::vec2 v) { stick_ = v; });
    coolDownLeft_ = coolDownSeconds * 0.6f;  // a sweep under way from the start
}

void UiTestDemo::OnDemoClick() {
    ++clicks_;
    coolDownLeft_ = coolDownSeconds;
    if (auto* label = clickLabel.Get()) label->SetText("点击 " + std::to_string(clicks_));
}

void UiTestDemo::OnSwitchCamera() {
    engine::VirtualCamera* a = cameraA.Get();
    engine::VirtualCamera* b = cameraB.Get();
    // A swap needs both cameras; with equal priorities it changes nothing.
    if (!a || !b) return;
    // The higher priority is live; swapping them hands the view over.
    std::swap(a->priority, b->priority);
}

void UiTestDemo::Update() {
    if (const auto* input = GetWorld().GetService<engine::Input>();
        input && input->GetKeyDown(engine::Key::C))
        OnSwitchCamera();
    const float dt = engine::Time::DeltaTime();
    // Stick y drives world-plane z, and stick_ persists between callbacks, so movement continues
    // until a new value arrives.
    if (engine::SceneObject* cube = mover.Get()) {
        cube->Transform().Translate(glm::vec3(stick_.x, 0.0f, stick_.y) * speed * dt, false);
    }
    if (engine::SceneObject* model = spinner.Get())
        model->Transform().Rotate({0.0f, 90.0f * dt, 0.0f});
    // The sweep repeats, so the cool-down is always on show; a click starts it over.
    coolDownLeft_ -= dt;
    // Adding the length keeps the overshoot: at 3 seconds, -0.01 becomes 2.99.
    if (coolDownLeft_ <= 0.0f) coolDownLeft_ += coolDownSeconds;
    // Divides by coolDownSeconds, which must therefore be non-zero.
    if (auto* ice = coolDown.Get()) ice->fillAmount = coolDownLeft_ / coolDownSeconds;
}
