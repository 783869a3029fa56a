// UI texts over several glyph atlas pages: a new page leaves laid-out texts alone, and a text
// whose glyphs sit on two pages draws one run per page.
#include <algorithm>

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/render/text_drawer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"
#include "tests/render/text_fixture.hpp"

namespace engine::ui {
namespace {

// The using-declaration makes DrawOverlay public here, so the test can pass its own overlay and
// drawer and inspect what was drawn.
class CanvasProbe : public Canvas {
  public:
    using Canvas::DrawOverlay;
};

// Anchors the text to the canvas's lower-left corner, so `at` is measured from there. The object
// is named after its own text.
Text* AddText(World& world, SceneObject* canvas, const char* value, glm::vec2 at) {
    SceneObject* o = world.CreateObject(value);
    o->Transform().SetParent(&canvas->Transform(), false);
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->sizeDelta = {400, 60};
    o->Transform().SetLocalPosition({at, 0});
    auto* text = o->AddComponent<Text>();
    text->fontSize = 40;
    text->SetText(value);
    return text;
}

TEST(UiTextPages, ANewPageKeepsLaidOutTextsAndSplitsRunsByPage) {
    TextDrawer drawer(engine::testing::NearlyFullAtlas(2));
    World world;
    SceneObject* root = world.CreateObject("Canvas");
    root->AddComponent<RectTransform>();
    auto* canvas = root->AddComponent<CanvasProbe>();
    Text* first = AddText(world, root, "超", {220, 100});
    Overlay overlay;
    OverlayContext context{overlay, &drawer, {1280, 720}};
    canvas->DrawOverlay(context);
    ASSERT_EQ(drawer.Atlas().PageCount(), 1);
    // Taken after the first draw has laid the text out, as the baseline for the check that a new
    // page causes no further layout.
    const auto firstLayouts = first->LayoutCount();

    Text* second = AddText(world, root, "级英雄", {220, 300});
    // Draws pile up in the overlay, so it is emptied first; the vertex count below then covers one
    // draw of both texts.
    overlay.Clear();
    canvas->DrawOverlay(context);
    drawer.Sync();

    EXPECT_EQ(drawer.Atlas().PageCount(), 2);
    EXPECT_EQ(drawer.Atlas().Generation(), 0u);
    EXPECT_EQ(first->LayoutCount(), firstLayouts) << "the earlier text keeps its layout";
    std::vector<const Texture*> textures;
    for (const OverlayDraw& d : overlay.draws) textures.push_back(d.texture);
    EXPECT_NE(std::find(textures.begin(), textures.end(), &drawer.PageTexture(0)), textures.end());
    EXPECT_NE(std::find(textures.begin(), textures.end(), &drawer.PageTexture(1)), textures.end());
    // One glyph from the first text and three from the second, at six vertices (two triangles)
    // each, make 24.
    EXPECT_EQ(overlay.vertices.size(), 4u * 6u);
    EXPECT_EQ(canvas->LastDrawRuns(), 2) << "one run per page";
    const auto secondLayouts = second->LayoutCount();
    // Drawing again with nothing changed must reuse the second text's layout, even though its
    // glyphs arrived with the new page.
    overlay.Clear();
    canvas->DrawOverlay(context);
    EXPECT_EQ(second->LayoutCount(), secondLayouts);
    EXPECT_EQ(canvas->LastDrawRuns(), 2);
}

}  // namespace
}  // namespace engine::ui
