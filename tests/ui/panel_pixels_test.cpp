#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "tests/engine/engine_fixture.h"
#include "tests/render/gl_fixture.h"

namespace engine::test {
namespace {

// Lets the test draw a canvas into an overlay of its own.
class CanvasProbe : public ui::Canvas {
  public:
    using ui::Canvas::DrawOverlay;
};

class PanelPixels : public GlFixture {};

TEST_F(PanelPixels, PanelWithFramesBarAndRadialFillDrawsWhereLaidOut) {
    World world;
    SceneObject* root = world.CreateObject("Canvas");
    root->AddComponent<ui::RectTransform>();
    auto* canvas = root->AddComponent<CanvasProbe>();
    auto add = [&](SceneObject* parent, glm::vec2 size, glm::vec2 pos, Color c) {
        SceneObject* o = world.CreateObject("W");
        o->Transform().SetParent(&parent->Transform(), false);
        auto* rt = o->AddComponent<ui::RectTransform>();
        rt->sizeDelta = size;
        o->Transform().SetLocalPosition({pos, 0});
        auto* image = o->AddComponent<ui::Image>();
        image->color = c;
        return image;
    };
    // A grey panel in the middle, a red bar on it filled to a quarter from the left, and a
    // green radial fill of a half from the top, clockwise (the right half).
    add(root, {200, 120}, {0, 0}, {0.5f, 0.5f, 0.5f, 1});
    ui::Image* bar = add(root, {160, 20}, {0, 40}, {1, 0, 0, 1});
    bar->type = ui::ImageType::Filled;
    bar->fillAmount = 0.25f;
    ui::Image* dial = add(root, {60, 60}, {0, -20}, {0, 1, 0, 1});
    dial->type = ui::ImageType::Filled;
    dial->fillMethod = ui::FillMethod::Radial360;
    dial->fillOrigin = 2;
    dial->fillAmount = 0.5f;
    Overlay overlay;
    OverlayContext context{overlay, nullptr, glm::vec2(kWidth, kHeight)};
    canvas->DrawOverlay(context);
    EXPECT_EQ(canvas->LastDrawRuns(), 1) << "one atlas, one draw";

    RenderView view;
    view.view = LookAt({0, 0, -5}, {0, 0, 0});
    view.view.clearColor = {0, 0, 0, 1};
    const Image image = Render(view, &overlay);
    const int cx = kWidth / 2, cy = kHeight / 2;
    EXPECT_EQ(PixelAt(image, cx - 90, cy - 50), glm::ivec4(128, 128, 128, 255)) << "panel";
    EXPECT_EQ(PixelAt(image, cx - 110, cy), glm::ivec4(0, 0, 0, 255)) << "left of the panel";
    EXPECT_EQ(PixelAt(image, cx - 70, cy + 40), glm::ivec4(255, 0, 0, 255))
        << "bar's filled quarter";
    EXPECT_EQ(PixelAt(image, cx - 30, cy + 40), glm::ivec4(128, 128, 128, 255))
        << "bar's empty part";
    EXPECT_EQ(PixelAt(image, cx + 15, cy - 20), glm::ivec4(0, 255, 0, 255)) << "dial's right half";
    EXPECT_EQ(PixelAt(image, cx - 15, cy - 20), glm::ivec4(128, 128, 128, 255))
        << "dial's left half";
}

}  // namespace
}  // namespace engine::test
