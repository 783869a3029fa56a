#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/render/text/font_locator.hpp"
#include "platform/render/text/glyph_atlas.hpp"
#include "platform/render/text/shelf_packer.hpp"
#include "tests/render/text_fixture.hpp"

namespace engine {
namespace {

using testing::SharedAtlas;

// Sum of the coverage bytes under a glyph's atlas rectangle.
long InkOf(const GlyphAtlas& atlas, const Glyph& g) {
    long sum = 0;
    for (int y = 0; y < g.size.y; ++y)
        for (int x = 0; x < g.size.x; ++x)
            sum += atlas.Pixels()[(g.atlasPos.y + y) * atlas.Width() + g.atlasPos.x + x];
    return sum;
}

TEST(FontLocator, FindsTheCjkAndIconFonts) {
    const FontFile cjk = LocateFont(CjkFontRequest());
    EXPECT_TRUE(std::filesystem::exists(cjk.path)) << cjk.path;
    EXPECT_FALSE(cjk.family.empty());
    const FontFile icons = LocateFont(IconFontRequest());
    EXPECT_TRUE(std::filesystem::exists(icons.path)) << icons.path;
}

TEST(FontLocator, MissingFontNamesThePackageToInstall) {
    FontRequest request = CjkFontRequest();
    request.families = {"No Such Family"};
    request.mustCover.assign(1, char32_t{0x10FFFD});  // a code point no font has
    try {
        LocateFont(request);
        FAIL() << "expected FontError";
    } catch (const FontError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("No CJK text font found"), std::string::npos) << message;
        EXPECT_NE(message.find("fonts-wqy-microhei"), std::string::npos) << message;
    }
}

TEST(GlyphAtlas, UnreadableFontFileIsAClearError) {
    const std::string path = ::testing::TempDir() + "not_a_font.ttf";
    std::ofstream(path) << "plain text";
    for (const std::string& file : {path, std::string("/nonexistent/font.ttf")}) {
        try {
            GlyphAtlas atlas({FontFile{file, 0, ""}}, 64);
            FAIL() << "expected FontError for " << file;
        } catch (const FontError& e) {
            EXPECT_NE(std::string(e.what()).find(file), std::string::npos) << e.what();
        }
    }
    std::filesystem::remove(path);
}

TEST(GlyphAtlas, ChineseGlyphsRasteriseWithInk) {
    GlyphAtlas& atlas = SharedAtlas();
    for (char32_t cp : std::u32string(U"超级英雄城市")) {
        const Glyph& g = atlas.GetGlyph(cp, 32);
        EXPECT_EQ(g.font, 0);
        EXPECT_GT(g.size.x, 10);
        EXPECT_GT(g.size.y, 10);
        EXPECT_GT(g.advance, 20.0f);
        EXPECT_GT(InkOf(atlas, g), 255 * 20);
        EXPECT_FLOAT_EQ(g.uvTopLeft.x, g.atlasPos.x / float(atlas.Width()));
        EXPECT_FLOAT_EQ(g.uvBottomRight.y, (g.atlasPos.y + g.size.y) / float(atlas.Height()));
    }
    EXPECT_GT(atlas.GetGlyph(U'超', 64).size.y, atlas.GetGlyph(U'超', 16).size.y * 3);
}

TEST(GlyphAtlas, IconsComeFromTheIconFont) {
    GlyphAtlas& atlas = SharedAtlas();
    ASSERT_EQ(atlas.FontCount(), 2);
    EXPECT_TRUE(atlas.HasGlyph(0xF004));
    const Glyph& heart = atlas.GetGlyph(0xF004, 32);
    EXPECT_EQ(heart.font, 1);
    EXPECT_GT(InkOf(atlas, heart), 255 * 20);
}

TEST(GlyphAtlas, CachesGlyphsAndBumpsVersionOnlyForNewInk) {
    GlyphAtlas& atlas = SharedAtlas();
    atlas.GetGlyph(U'城', 40);
    const auto version = atlas.Version();
    const auto count = atlas.GlyphCount();
    atlas.GetGlyph(U'城', 40);
    atlas.GetGlyph(U' ', 40);  // blank: no ink
    EXPECT_EQ(atlas.Version(), version);
    EXPECT_EQ(atlas.GlyphCount(), count + 1);
    atlas.GetGlyph(U'城', 41);
    EXPECT_GT(atlas.Version(), version);
}

TEST(GlyphAtlas, MissingCodePointGivesTheMissingGlyphBox) {
    GlyphAtlas& atlas = SharedAtlas();
    EXPECT_FALSE(atlas.HasGlyph(0x10FFFD));
    const Glyph& g = atlas.GetGlyph(0x10FFFD, 24);
    EXPECT_EQ(g.font, 0);
    EXPECT_GT(g.advance, 0.0f);
}

TEST(GlyphAtlas, FullAtlasStartsOverInANewGeneration) {
    GlyphAtlas atlas({LocateFont(CjkFontRequest())}, 128);
    const std::u32string text = U"超级英雄城市游戏中文字体测试";
    for (char32_t cp : text) atlas.GetGlyph(cp, 40);
    EXPECT_GE(atlas.Generation(), 1u);
    EXPECT_LT(atlas.GlyphCount(), text.size());
    // What is held after the reset is intact.
    const Glyph& last = atlas.GetGlyph(text.back(), 40);
    EXPECT_GT(InkOf(atlas, last), 255 * 20);
}

TEST(ShelfPacker, FillsRowsAndRefusesWhatDoesNotFit) {
    ShelfPacker packer(100, 50);
    EXPECT_EQ(packer.Insert(60, 20), glm::ivec2(0, 0));
    EXPECT_EQ(packer.Insert(40, 20), glm::ivec2(60, 0));
    EXPECT_EQ(packer.Insert(30, 20), glm::ivec2(0, 20));  // new row
    EXPECT_EQ(packer.Insert(10, 8), glm::ivec2(0, 40));   // too short for the 20-high rows
    EXPECT_EQ(packer.Insert(101, 1), std::nullopt);
    EXPECT_EQ(packer.Insert(10, 20), glm::ivec2(30, 20));  // joins the open row
    EXPECT_EQ(packer.Insert(10, 10), glm::ivec2(40, 20));  // no room left for a new row
    EXPECT_EQ(packer.Insert(10, 30), std::nullopt);        // taller than any row, no room
    packer.Clear();
    EXPECT_EQ(packer.Insert(100, 50), glm::ivec2(0, 0));
}

}  // namespace
}  // namespace engine
