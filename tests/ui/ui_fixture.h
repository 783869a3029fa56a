#pragma once
// A stepped world with the input service and a screen-space canvas on a virtual screen, and
// helpers that build widgets in code and play touches through the input service.

#include "platform/engine/engine.h"
#include "platform/input/input.hpp"
#include "platform/render/render_service.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "tests/engine/engine_fixture.h"

namespace uitest {

class UiTest : public enginetest::EngineTest {
  protected:
    UiTest() {
        input_ = &world().AddService(std::make_unique<engine::Input>());
        engine::RenderService::Of(world()).SetVirtualScreenSize({1280, 720});
        canvasObject_ = world().CreateObject("Canvas");
        canvasObject_->AddComponent<engine::ui::RectTransform>();
        canvas_ = canvasObject_->AddComponent<engine::ui::Canvas>();
    }

    engine::ui::Canvas& canvas() { return *canvas_; }
    engine::SceneObject* canvasObject() { return canvasObject_; }
    engine::Input& input() { return *input_; }

    /// A widget under `parent` (null: the canvas) with anchors at one point, a size and a
    /// local position, and a white image unless `image` is false.
    engine::SceneObject* Widget(engine::SceneObject* parent, const char* name, glm::vec2 size,
                                glm::vec2 position = {0, 0}, bool image = true,
                                glm::vec2 anchor = {0.5f, 0.5f}) {
        engine::SceneObject* o = world().CreateObject(name);
        o->Transform().SetParent(&(parent ? parent : canvasObject_)->Transform(), false);
        auto* rt = o->AddComponent<engine::ui::RectTransform>();
        rt->anchorMin = rt->anchorMax = anchor;
        rt->sizeDelta = size;
        o->Transform().SetLocalPosition({position, 0});
        if (image) o->AddComponent<engine::ui::Image>();
        return o;
    }

    /// One frame with these touches injected (id, phase, position).
    void Frame(std::initializer_list<std::tuple<int, engine::TouchPhase, glm::vec2>> touches = {}) {
        input_->BeginFrame();
        for (const auto& [id, phase, at] : touches) input_->InjectTouch(id, phase, at);
        input_->Update(1.0f / 60.0f);
        world().Step(1.0f / 60.0f);
    }
    /// Lays the canvas out for the current screen.
    void LayOut() { canvas_->Refresh(glm::vec2(engine::RenderService::Of(world()).ScreenSize())); }

  private:
    engine::Input* input_ = nullptr;
    engine::SceneObject* canvasObject_ = nullptr;
    engine::ui::Canvas* canvas_ = nullptr;
};

}  // namespace uitest
