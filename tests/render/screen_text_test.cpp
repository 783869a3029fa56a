#include <algorithm>

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/render/components/screen_text.h"
#include "platform/render/render_service.h"
#include "platform/render/text_drawer.h"
#include "tests/render/recording_backend.h"
#include "tests/render/text_fixture.hpp"

namespace engine {
namespace {

bool SameVertices(const std::vector<ColorVertex>& a, const std::vector<ColorVertex>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].position != b[i].position || a[i].uv != b[i].uv) return false;
    return true;
}

TEST(ScreenTextFrame, AnAtlasThatStartsOverMidFrameRedrawsTheTextsBeforeIt) {
    // Room for the first text's one glyph, not for the second text's three as well, and no
    // further page allowed.
    std::unique_ptr<GlyphAtlas> atlas = testing::NearlyFullAtlas(1);
    ASSERT_EQ(atlas->Generation(), 0u);
    GlyphAtlas& glyphs = *atlas;

    World world;
    testing::RecordingBackend::Log log;
    const auto& frames = log.overlays;
    RenderService::Of(world).UseBackend(std::make_unique<testing::RecordingBackend>(log), nullptr,
                                        std::make_unique<TextDrawer>(std::move(atlas)));
    for (const char* text : {"超", "级英雄"}) {
        ScreenText* label = world.CreateObject(text)->AddComponent<ScreenText>();
        label->text = text;
        label->fontSize = 40;
    }

    world.Step(1.0f / 60.0f);
    ASSERT_EQ(glyphs.Generation(), 1u);
    world.Step(1.0f / 60.0f);
    ASSERT_EQ(glyphs.Generation(), 1u);  // everything fits the fresh atlas
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].size(), 4u * 6u);
    // The frame of the reset shows the same glyphs as the next one, none from the old atlas.
    EXPECT_TRUE(SameVertices(frames[0], frames[1]));

    world.Shutdown();
    RenderService::Of(world).UseBackend(nullptr, nullptr, nullptr);
}

TEST(ScreenTextFrame, ANewAtlasPageKeepsEarlierTextsAndDrawsByPage) {
    std::unique_ptr<GlyphAtlas> atlas = testing::NearlyFullAtlas(2);
    GlyphAtlas& glyphs = *atlas;
    auto drawer = std::make_unique<TextDrawer>(std::move(atlas));
    TextDrawer& text = *drawer;

    World world;
    testing::RecordingBackend::Log log;
    RenderService::Of(world).UseBackend(std::make_unique<testing::RecordingBackend>(log), nullptr,
                                        std::move(drawer));
    for (const char* value : {"超", "级英雄"}) {
        ScreenText* label = world.CreateObject(value)->AddComponent<ScreenText>();
        label->text = value;
        label->fontSize = 40;
    }
    world.Step(1.0f / 60.0f);
    const uint64_t page0 = text.PageTexture(0).Revision();
    world.Step(1.0f / 60.0f);

    EXPECT_EQ(glyphs.Generation(), 0u);
    ASSERT_EQ(glyphs.PageCount(), 2);
    ASSERT_EQ(log.overlays.size(), 2u);
    EXPECT_EQ(log.overlays[0].size(), 4u * 6u);
    EXPECT_TRUE(SameVertices(log.overlays[0], log.overlays[1]));
    EXPECT_EQ(text.PageTexture(0).Revision(), page0) << "nothing new: no upload";
    // The glyphs that went to the new page sample its texture, one run per page.
    std::vector<const Texture*> textures;
    for (const OverlayDraw& d : log.overlayDraws[1]) textures.push_back(d.texture);
    EXPECT_NE(std::find(textures.begin(), textures.end(), &text.PageTexture(0)), textures.end());
    EXPECT_NE(std::find(textures.begin(), textures.end(), &text.PageTexture(1)), textures.end());
    EXPECT_LE(textures.size(), 3u);
    // Only the rows of the new glyphs were marked for upload.
    int begin = 0, end = 0;
    const Texture& page1 = text.PageTexture(1);
    ASSERT_TRUE(page1.ChangedRowsSince(page1.Revision() - 1, begin, end));
    EXPECT_GT(end, begin);
    EXPECT_LT(end - begin, glyphs.Height());

    world.Shutdown();
    RenderService::Of(world).UseBackend(nullptr, nullptr, nullptr);
}

}  // namespace
}  // namespace engine
