/*
 * Tests the path from a font request to packed glyph pixels. LocateFont turns a request into a
 * font file, GlyphAtlas rasterises glyphs of that file into its pages on first use, and
 * ShelfPacker is tested alone for how it places rectangles. Several tests share one atlas that
 * lives for the whole run, so they compare against values read just before instead of expecting it
 * empty. Tests that fill pages or take dirty rows build an atlas of their own.
 */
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
    // A page is stored row by row, one byte per texel and Width() bytes per row. A glyph of size
    // zero sums to 0.
    long sum = 0;
    for (int y = 0; y < g.size.y; ++y)
        for (int x = 0; x < g.size.x; ++x)
            sum += atlas.Pixels(g.page)[(g.atlasPos.y + y) * atlas.Width() + g.atlasPos.x + x];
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
    // Both ways to a match are closed: the family does not exist and the only required code point
    // is covered by no font, so a substitute cannot be picked either.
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
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // atlas opens the file.
    std::ofstream(path) << "plain text";
    // One file exists but holds no font, the other does not exist; both errors have to name the
    // path.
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
        // As much ink as 20 fully covered texels, which tells a drawn character from an empty
        // rectangle.
        EXPECT_GT(InkOf(atlas, g), 255 * 20);
        EXPECT_FLOAT_EQ(g.uvTopLeft.x, g.atlasPos.x / float(atlas.Width()));
        EXPECT_FLOAT_EQ(g.uvBottomRight.y, (g.atlasPos.y + g.size.y) / float(atlas.Height()));
    }
    // The sizes differ by a factor of 4; asking for more than 3 leaves room for rounding to whole
    // texels.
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
    // The space adds a cache entry without ink, so the count rises while the version stays. This
    // holds only while no earlier test has asked the shared atlas for a space at 40 px.
    EXPECT_EQ(atlas.GlyphCount(), count + 1);
    // The pixel size is part of a glyph's identity, so 41 px is rasterised anew although 40 px is
    // cached.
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

TEST(GlyphAtlas, FullPageOpensANewPageAndOnlyTheLastFullPageStartsOver) {
    GlyphAtlas atlas({LocateFont(CjkFontRequest())}, 128, 2);
    const std::u32string text = U"超级英雄城市游戏中文字体测试天空大楼汽车街道警察银行医院学校公园";
    std::vector<Glyph> kept;
    std::size_t i = 0;
    for (; i < text.size() && atlas.Generation() == 0; ++i) {
        // Stored as copies, so they keep the page and place each glyph had when it was first made,
        // whatever the atlas does later.
        kept.push_back(atlas.GetGlyph(text[i], 40));
        if (atlas.PageCount() == 2 && atlas.Generation() == 0) {
            // Every glyph so far keeps its page, place and ink.
            for (std::size_t k = 0; k < kept.size(); ++k) {
                const Glyph& again = atlas.GetGlyph(text[k], 40);
                EXPECT_EQ(again.page, kept[k].page) << k;
                EXPECT_EQ(again.uvTopLeft, kept[k].uvTopLeft) << k;
                EXPECT_GT(InkOf(atlas, again), 255 * 20) << k;
            }
        }
    }
    ASSERT_EQ(atlas.Generation(), 1u) << "the text does not fill two pages";
    EXPECT_EQ(kept.front().page, 0);
    // The last glyph kept is the one that forced the reset and already lies on page 0, so the one
    // before it is the last that went onto page 1.
    EXPECT_EQ(kept[kept.size() - 2].page, 1);
    EXPECT_EQ(atlas.PageCount(), 2);
    // Both pages were emptied; what is held after the reset is intact.
    EXPECT_EQ(atlas.GlyphCount(), 1u);
    // The loop raised i once more before it stopped, so i - 1 is the glyph that caused the reset
    // and the single one held now.
    const Glyph& last = atlas.GetGlyph(text[i - 1], 40);
    EXPECT_EQ(last.page, 0);
    EXPECT_GT(InkOf(atlas, last), 255 * 20);
}

TEST(GlyphAtlas, NewGlyphsReportOnlyTheRowsTheyTouch) {
    GlyphAtlas atlas({LocateFont(CjkFontRequest())}, 512, 2);
    // Takes whatever a new atlas reports at the start, so that the next span comes from the one
    // glyph alone.
    for (int page = 0; page < atlas.PageCount(); ++page) atlas.TakeDirtyRows(page);
    const Glyph& g = atlas.GetGlyph(U'超', 40);
    const RowSpan rows = atlas.TakeDirtyRows(g.page);
    EXPECT_LE(rows.begin, g.atlasPos.y);
    EXPECT_GE(rows.end, g.atlasPos.y + g.size.y);
    // Allows up to three rows beyond the glyph's height, far from the 512 of a whole page.
    EXPECT_LT(rows.end - rows.begin, g.size.y + 4);
    EXPECT_TRUE(atlas.TakeDirtyRows(g.page).Empty()) << "taken once";
    atlas.GetGlyph(U'超', 40);
    EXPECT_TRUE(atlas.TakeDirtyRows(g.page).Empty()) << "cached glyphs change nothing";
}

TEST(ShelfPacker, FillsRowsAndRefusesWhatDoesNotFit) {
    // The first two inserts fill the row at y 0 to 20 (60 + 40 = 100), the third opens y 20 to 40
    // and the 8-high one opens y 40 to 48. That leaves 2 free rows at the bottom, which is why
    // later rectangles must join an open row or be refused.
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
    // Takes the whole area, so it fits only if Clear forgot every row.
    EXPECT_EQ(packer.Insert(100, 50), glm::ivec2(0, 0));
}

}  // namespace
}  // namespace engine
