#include "platform/ui/fill_geometry.h"
#include "platform/ui/text.h"
#include "tests/ui/ui_fixture.h"

namespace uitest {
namespace {

using engine::ui::CanvasScale;
using engine::ui::RectTransform;

TEST_F(UiTest, AnchorsPivotAndScalerPlaceWidgetsOnEveryScreen) {
    // A bar stretched along the top edge with a 10-unit margin, and a 100-unit square whose
    // pivot (its right edge) sits 20 units left of the lower-right corner.
    canvas().scaleMode = CanvasScale::ScaleWithScreenSize;
    canvas().referenceResolution = {1280, 720};
    engine::SceneObject* bar = Widget(nullptr, "Bar", {-20, 40});
    auto* barRect = bar->GetComponent<RectTransform>();
    barRect->anchorMin = {0, 1};
    barRect->anchorMax = {1, 1};
    barRect->pivot = {0.5f, 1};
    bar->Transform().SetLocalPosition({0, -10, 0});
    engine::SceneObject* box = Widget(nullptr, "Box", {100, 100}, {-20, 0}, true, {1, 0});
    box->GetComponent<RectTransform>()->pivot = {1, 0};

    struct Case {
        glm::ivec2 screen;
        float match;
        float scale;
    } cases[] = {
        {{1280, 720}, 0, 1.0f},  {{2560, 1440}, 0, 2.0f},
        {{2340, 1080}, 1, 1.5f}, {{2340, 1080}, 0, 2340.0f / 1280.0f},
        {{1024, 768}, 0, 0.8f},  {{1024, 768}, 0.5f, std::sqrt(0.8f * 768.0f / 720.0f)},
    };
    for (const Case& c : cases) {
        engine::RenderService::Of(world()).SetVirtualScreenSize(c.screen);
        canvas().matchWidthOrHeight = c.match;
        LayOut();
        const float s = canvas().CurrentScale();
        EXPECT_NEAR(s, c.scale, 1e-4f) << c.screen.x << "x" << c.screen.y;
        const glm::vec2 w(c.screen);
        const glm::vec4 b = barRect->ScreenBounds();
        EXPECT_NEAR(b.x, 10 * s, 0.01f);
        EXPECT_NEAR(b.z, w.x - 20 * s, 0.01f);
        EXPECT_NEAR(b.y + b.w, w.y - 10 * s, 0.01f);
        EXPECT_NEAR(b.w, 40 * s, 0.01f);
        const glm::vec4 k = box->GetComponent<RectTransform>()->ScreenBounds();
        EXPECT_NEAR(k.x + k.z, w.x - 20 * s, 0.01f);
        EXPECT_NEAR(k.y, 0.0f, 0.01f);
        EXPECT_NEAR(k.z, 100 * s, 0.01f);
    }
}

TEST_F(UiTest, RotationAndScaleTurnAboutThePivot) {
    engine::SceneObject* w = Widget(nullptr, "W", {100, 50}, {0, 0});
    w->Transform().SetLocalEulerAngles({0, 0, 90});
    w->Transform().SetLocalScale({2, 2, 1});
    LayOut();
    const glm::vec4 b = w->GetComponent<RectTransform>()->ScreenBounds();
    EXPECT_NEAR(b.z, 100, 0.01f);  // the 50-unit height doubled, now across
    EXPECT_NEAR(b.w, 200, 0.01f);
    EXPECT_NEAR(b.x + b.z / 2, 640, 0.01f);
    EXPECT_NEAR(b.y + b.w / 2, 360, 0.01f);
}

TEST(UiFill, LinearFillsShrinkRectAndUvFromTheirOrigin) {
    using engine::ui::FillMethod;
    const engine::ui::UiRect r{{0, 0}, {200, 100}};
    glm::vec4 uv{0, 0, 1, 1};
    auto part = engine::ui::LinearFill(r, uv, FillMethod::Horizontal, 0, 0.25f);
    EXPECT_EQ(part.size, glm::vec2(50, 100));
    EXPECT_EQ(uv, glm::vec4(0, 0, 0.25f, 1));
    uv = {0, 0, 1, 1};
    part = engine::ui::LinearFill(r, uv, FillMethod::Vertical, 1, 0.6f);
    EXPECT_NEAR(part.min.y, 40, 1e-4f);
    EXPECT_NEAR(uv.y, 0.4f, 1e-5f);
    uv = {0, 0, 1, 1};
    part = engine::ui::LinearFill(r, uv, FillMethod::Horizontal, 0, 7.0f);  // clamped
    EXPECT_EQ(part.size.x, 200);
}

// Area of the fan's triangles.
float FanArea(const glm::vec2* p, size_t n) {
    float a = 0;
    for (size_t i = 2; i < n; ++i) {
        const glm::vec2 u = p[i - 1] - p[0], v = p[i] - p[0];
        a += 0.5f * std::abs(u.x * v.y - u.y * v.x);
    }
    return a;
}

TEST(UiFill, RadialFillSweepsFromItsOriginAndCoversTheShare) {
    const engine::ui::UiRect r{{0, 0}, {100, 100}};
    glm::vec2 p[engine::ui::kRadialFillPoints];
    EXPECT_EQ(engine::ui::RadialFill(r, 0, true, 0.0f, p), 0u);
    // The amount is a share of the turn; at whole eighths that is also the share of the area.
    for (float amount : {0.125f, 0.25f, 0.5f, 0.875f, 1.0f}) {
        const size_t n = engine::ui::RadialFill(r, 2, true, amount, p);
        EXPECT_NEAR(FanArea(p, n), amount * 10000.0f, 1.0f) << amount;
        EXPECT_NEAR(p[1].x, 50, 1e-3f);  // starts at the top's middle
        EXPECT_NEAR(p[1].y, 100, 1e-3f);
    }
    // Clockwise from the top, a small fill lies to the right; the other way, to the left.
    ASSERT_EQ(engine::ui::RadialFill(r, 2, true, 0.1f, p), 3u);
    EXPECT_NEAR(p[2].x, 50 + 50 * std::tan(0.2f * 3.14159265f), 1e-3f);  // 36 degrees
    EXPECT_NEAR(p[2].y, 100, 1e-3f);
    engine::ui::RadialFill(r, 2, false, 0.1f, p);
    EXPECT_LT(p[2].x, 50);
}

}  // namespace
}  // namespace uitest
