/*
 * Runs tweens and a world-space canvas through full frames and checks what the widgets end up
 * showing. The tween test pauses the clock part way to separate scaled from unscaled time, then
 * lays the canvas out to see a group's opacity reach its child. The canvas test needs a tagged
 * main camera and an explicit draw before it can count runs.
 */
#include "platform/render/components/camera.h"
#include "platform/tween/tween.h"
#include "platform/ui/opacity_group.h"
#include "platform/ui/text.h"
#include "tests/ui/ui_fixture.h"

namespace uitest {
namespace {

TEST_F(UiTest, FadesAndColourTweensDriveWidgetsAndGroupsEvenWhilePaused) {
    engine::SceneObject* w = Widget(nullptr, "W", {100, 100});
    auto* image = w->GetComponent<engine::ui::Image>();
    auto* group = w->AddComponent<engine::ui::OpacityGroup>();
    engine::SceneObject* label = Widget(w, "Label", {100, 40}, {0, 0}, false);
    auto* text = label->AddComponent<engine::ui::Text>();
    engine::Tween::Fade(*w, *group, 0.0f, 0.5f).SetEase(engine::Ease::Linear).SetIgnoreTimeScale();
    engine::Tween::Fade(*label, *text, 0.25f, 0.5f).SetEase(engine::Ease::Linear);
    engine::Tween::ColorTo(*w, image->ColorTarget(), engine::Color::Red(), 0.5f)
        .SetEase(engine::Ease::Linear);
    // Paused before the first frame, so the two scaled tweens have made no progress when the clock
    // resumes.
    world().GetClock().timeScale = 0.0f;
    // 15 frames are 0.25 s, half of the 0.5 s linear fade, so the group stands near 0.5.
    for (int i = 0; i < 15; ++i) Frame();
    EXPECT_NEAR(group->alpha, 0.5f, 0.05f) << "an unscaled fade runs while paused";
    EXPECT_EQ(text->color.a, 1.0f) << "a scaled one waits";
    world().GetClock().timeScale = 1.0f;
    // 40 frames are about 0.67 s, enough for the scaled tweens to run their full 0.5 s from the
    // start.
    for (int i = 0; i < 40; ++i) Frame();
    EXPECT_EQ(group->alpha, 0.0f);
    EXPECT_EQ(text->color.a, 0.25f);
    EXPECT_EQ(image->color, engine::Color::Red());
    LayOut();
    const auto* node = canvas().FindNode(*label);
    ASSERT_TRUE(node);
    // The label's own colour keeps alpha 0.25; the zero comes from the group on its parent.
    EXPECT_EQ(node->alpha, 0.0f) << "the group's opacity reaches what is below it";
}

TEST_F(UiTest, WorldSpaceCanvasDrawsWhereTheMainCameraSeesIt) {
    engine::SceneObject* cam = world().CreateObject("Cam");
    cam->SetTag("MainCamera");
    cam->AddComponent<engine::Camera>();
    cam->Transform().SetPosition({0, 0, -10});
    engine::SceneObject* bar = world().CreateObject("HpBar");
    bar->AddComponent<engine::ui::RectTransform>()->sizeDelta = {2, 0.4f};
    auto* worldCanvas = bar->AddComponent<engine::ui::Canvas>();
    worldCanvas->renderMode = engine::ui::CanvasMode::WorldSpace;
    bar->AddComponent<engine::ui::Image>();
    Frame();
    engine::RenderService::Of(world()).DrawFrame();
    EXPECT_EQ(worldCanvas->LastDrawRuns(), 1);
    // The bar sits at the origin in front of the camera, so this point lies on it; the canvas's
    // mode is what makes the ray miss.
    EXPECT_EQ(worldCanvas->Raycast({640, 360}), nullptr) << "pointers go to screen canvases";
}

}  // namespace
}  // namespace uitest
