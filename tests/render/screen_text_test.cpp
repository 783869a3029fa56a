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
    // Room for the first text's one glyph, not for the second text's three as well.
    std::unique_ptr<GlyphAtlas> atlas = testing::NearlyFullAtlas();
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

}  // namespace
}  // namespace engine
