/*
 * Lays out strings with LayoutText and LayoutTextAt and checks the quads and the extent they give
 * back. The text is decoded to code points, each glyph comes from the atlas, and lines are broken,
 * aligned and appended as quads to the caller's vector. Positions have y pointing up while atlas
 * rows run down, which shows in the expected texture coordinates. Most tests use the shared atlas;
 * the last two bring a nearly full one, because a reset or a new page in the middle of a text
 * changes where its glyphs lie.
 */
#include "platform/render/text/text_layout.hpp"

#include <cmath>

#include <gtest/gtest.h>

#include "platform/render/text/utf8.hpp"
#include "tests/render/text_fixture.hpp"

namespace engine {
namespace {

using testing::SharedAtlas;

TextStyle Style(float size, TextAlignX x = TextAlignX::Left, TextAlignY y = TextAlignY::Top) {
    TextStyle s;
    s.pixelSize = size;
    s.alignX = x;
    s.alignY = y;
    return s;
}

// Quads whose vertical centre lies on the same line as the first quad.
int QuadsOnFirstLine(const std::vector<TextQuad>& quads, float lineHeight) {
    int n = 0;
    for (const TextQuad& q : quads) {
        const float mid = (q.pos0.y + q.pos1.y) * 0.5f;
        const float firstMid = (quads[0].pos0.y + quads[0].pos1.y) * 0.5f;
        // Glyph centres differ within a line, a comma sitting lower than a character, so anything
        // closer than half a line height counts as the same line.
        if (std::abs(mid - firstMid) < lineHeight * 0.5f) ++n;
    }
    return n;
}

TEST(TextLayout, QuadsMatchTheirGlyphsAndCarryTheColour) {
    GlyphAtlas& atlas = SharedAtlas();
    TextStyle style = Style(32);
    style.color = {1, 0.5f, 0, 1};
    std::vector<TextQuad> quads;
    const TextExtent e = LayoutText(atlas, "超级 Hero", style, {{100, 100}, {600, 200}}, quads);
    // Seven code points give six quads, as the space only moves the pen.
    ASSERT_EQ(quads.size(), 6u);  // the space has no quad
    EXPECT_EQ(e.lineCount, 1);
    EXPECT_FLOAT_EQ(e.min.x, 100.0f);
    // The rect is given as corner and size, so its top is 100 + 200 = 300.
    EXPECT_FLOAT_EQ(e.max.y, 300.0f);  // top of the rect
    const Glyph& chao = atlas.GetGlyph(U'超', 32);
    // One texel covers one pixel, so the quad has exactly the glyph's bitmap size.
    EXPECT_EQ(quads[0].pos1 - quads[0].pos0, glm::vec2(chao.size));
    EXPECT_FLOAT_EQ(quads[0].pos0.x, 100.0f + chao.bearing.x);
    // pos0 is the lower left corner, and the lower edge of a glyph has the larger v in the atlas;
    // so uv0 pairs the left u with the bottom v, and uv1 the right u with the top v.
    EXPECT_EQ(quads[0].uv0, glm::vec2(chao.uvTopLeft.x, chao.uvBottomRight.y));
    EXPECT_EQ(quads[0].uv1, glm::vec2(chao.uvBottomRight.x, chao.uvTopLeft.y));
    for (const TextQuad& q : quads) {
        EXPECT_EQ(q.color, style.color);
        EXPECT_EQ(q.pos0, glm::vec2(std::round(q.pos0.x),
                                    std::round(q.pos0.y)));  // pixel aligned, so it draws crisp
        EXPECT_LE(q.pos1.y, e.max.y);
        EXPECT_GE(q.pos0.y, e.min.y);
    }
    EXPECT_FLOAT_EQ(e.Size().x, MeasureText(atlas, "超级 Hero", style).x);
}

TEST(TextLayout, AlignsWithinARect) {
    GlyphAtlas& atlas = SharedAtlas();
    const TextRect rect{{50, 20}, {400, 300}};
    const glm::vec2 size = MeasureText(atlas, "英雄 City", Style(24));
    struct Case {
        TextAlignX x;
        TextAlignY y;
        glm::vec2 expectedMin;
    } cases[] = {
        {TextAlignX::Left, TextAlignY::Top, {50, 320 - size.y}},
        {TextAlignX::Center, TextAlignY::Middle, {250 - size.x / 2, 170 - size.y / 2}},
        {TextAlignX::Right, TextAlignY::Bottom, {450 - size.x, 20}},
    };
    for (const Case& c : cases) {
        std::vector<TextQuad> quads;
        const TextExtent e = LayoutText(atlas, "英雄 City", Style(24, c.x, c.y), rect, quads);
        EXPECT_NEAR(e.min.x, c.expectedMin.x, 1.0f) << int(c.x);
        EXPECT_NEAR(e.min.y, c.expectedMin.y, 1.0f) << int(c.y);
        EXPECT_EQ(e.Size(), size);
    }
}

TEST(TextLayout, AlignsAboutAnAnchorPoint) {
    GlyphAtlas& atlas = SharedAtlas();
    std::vector<TextQuad> quads;
    const glm::vec2 anchor(640, 360);
    TextExtent e = LayoutTextAt(atlas, "城市", Style(30, TextAlignX::Center, TextAlignY::Middle),
                                anchor, quads);
    EXPECT_NEAR((e.min.x + e.max.x) / 2, anchor.x, 1.0f);
    EXPECT_NEAR((e.min.y + e.max.y) / 2, anchor.y, 1.0f);
    // The same vector goes in again without being cleared, so the two quads of this call join the
    // two of the first.
    e = LayoutTextAt(atlas, "城市", Style(30, TextAlignX::Right, TextAlignY::Bottom), anchor,
                     quads);
    EXPECT_NEAR(e.max.x, anchor.x, 1.0f);
    EXPECT_NEAR(e.min.y, anchor.y, 1.0f);
    EXPECT_EQ(quads.size(), 4u);  // appended, not replaced
}

TEST(TextLayout, LineBreaksStackLinesDownward) {
    GlyphAtlas& atlas = SharedAtlas();
    const LineMetrics m = atlas.Metrics(24);
    std::vector<TextQuad> quads;
    const TextExtent e =
        LayoutText(atlas, "超\r\n超\n\n超", Style(24), {{0, 0}, {500, 500}}, quads);
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(e.lineCount, 4);
    EXPECT_NEAR(quads[0].pos0.y - quads[1].pos0.y, m.lineHeight, 1.0f);
    EXPECT_NEAR(quads[1].pos0.y - quads[2].pos0.y, 2 * m.lineHeight, 1.0f);
    EXPECT_EQ(quads[0].pos0.x, quads[2].pos0.x);
    // Four lines are three steps apart, and the outer lines add one span from ascender to
    // descender rather than a whole line height.
    EXPECT_NEAR(e.Size().y, 3 * m.lineHeight + m.ascender - m.descender, 1.0f);

    TextStyle spaced = Style(24);
    spaced.lineSpacing = 2.0f;
    // Two lines have a single step between them, doubled here by the line spacing; the ascender
    // and descender are not scaled.
    EXPECT_NEAR(MeasureText(atlas, "a\nb", spaced).y, 2 * m.lineHeight + m.ascender - m.descender,
                1.0f);
}

TEST(TextLayout, WrapsAtSpacesAndBetweenChineseCharacters) {
    GlyphAtlas& atlas = SharedAtlas();
    TextStyle style = Style(20);
    style.wrap = true;
    const float wordWidth = MeasureText(atlas, "hero hero", Style(20)).x;
    struct Case {
        const char* text;
        float width;
        int lines;
    } cases[] = {
        {"hero hero hero", wordWidth + 2, 2},
        {"hero hero hero", wordWidth - 2, 3},
        {"超级英雄城市", 3 * 20 + 1, 2},
        {"superheroesofthecity", 60, 0},  // one long word: broken anywhere, counted below
    };
    for (const Case& c : cases) {
        std::vector<TextQuad> quads;
        const TextExtent e = LayoutText(atlas, c.text, style, {{10, 0}, {c.width, 400}}, quads);
        if (c.lines > 0) {
            EXPECT_EQ(e.lineCount, c.lines) << c.text;
        } else {
            EXPECT_GT(e.lineCount, 2) << c.text;
        }
        EXPECT_LE(e.Size().x, c.width + 0.5f) << c.text;
        // A glyph may reach slightly left of its pen position, so quads get 2 px of slack before
        // the rect's edge at 10.
        for (const TextQuad& q : quads) EXPECT_GE(q.pos0.x, 10.0f - 2.0f) << c.text;
        // Measuring with a wrap width must break lines just as the layout does, or callers would
        // reserve the wrong space.
        EXPECT_EQ(MeasureText(atlas, c.text, style, c.width), e.Size()) << c.text;
    }
    // Without wrapping the same text stays on one line.
    style.wrap = false;
    std::vector<TextQuad> quads;
    EXPECT_EQ(LayoutText(atlas, "hero hero hero", style, {{0, 0}, {50, 400}}, quads).lineCount, 1);
}

TEST(TextLayout, ClosingPunctuationDoesNotStartALine) {
    GlyphAtlas& atlas = SharedAtlas();
    TextStyle style = Style(20);
    style.wrap = true;
    // Exactly wide enough for both characters, so the comma no longer fits. As it may not begin a
    // line, the character before it moves down too and the first line keeps one quad.
    const float twoChars = MeasureText(atlas, "城市", Style(20)).x;
    std::vector<TextQuad> quads;
    const TextExtent e = LayoutText(atlas, "城市，", style, {{0, 0}, {twoChars, 100}}, quads);
    EXPECT_EQ(e.lineCount, 2);
    EXPECT_EQ(QuadsOnFirstLine(quads, atlas.Metrics(20).lineHeight), 1);  // "城" / "市，"
}

TEST(TextLayout, IconsLayOutInlineWithText) {
    GlyphAtlas& atlas = SharedAtlas();
    std::vector<TextQuad> quads;
    const std::string text = Utf8(0xF004) + " 3";
    LayoutTextAt(atlas, text, Style(32), {0, 0}, quads);
    ASSERT_EQ(quads.size(), 2u);
    const Glyph& heart = atlas.GetGlyph(0xF004, 32);
    EXPECT_EQ(quads[0].uv1, glm::vec2(heart.uvBottomRight.x, heart.uvTopLeft.y));
    // The space makes no quad, but its advance still separates the digit from the icon.
    EXPECT_GT(quads[1].pos0.x, quads[0].pos1.x);
}

TEST(TextLayout, EmptyTextIsOneEmptyLine) {
    std::vector<TextQuad> quads;
    const TextExtent e = LayoutText(SharedAtlas(), "", Style(24), {{0, 0}, {100, 100}}, quads);
    EXPECT_TRUE(quads.empty());
    EXPECT_EQ(e.lineCount, 1);
    EXPECT_EQ(e.Size().x, 0.0f);
}

TEST(TextLayout, AtlasResetMidwayLaysTheTextOutAgain) {
    // Nearly full with no further page allowed, so the four new glyphs cannot all fit.
    const std::unique_ptr<GlyphAtlas> nearlyFull = testing::NearlyFullAtlas(1);
    GlyphAtlas& atlas = *nearlyFull;
    ASSERT_EQ(atlas.Generation(), 0u);
    std::vector<TextQuad> quads;
    LayoutText(atlas, "超级英雄", Style(40), {{0, 0}, {1000, 100}}, quads);
    ASSERT_EQ(atlas.Generation(), 1u);
    // Quads made before the reset point at places since given to other glyphs, so they have to be
    // dropped and made again; keeping them would leave more than four.
    ASSERT_EQ(quads.size(), 4u);
    const std::u32string text = U"超级英雄";
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Looks up where the atlas holds each glyph now, so a quad with coordinates from before
        // the reset fails here.
        const Glyph& g = atlas.GetGlyph(text[i], 40);
        EXPECT_EQ(quads[i].uv1, glm::vec2(g.uvBottomRight.x, g.uvTopLeft.y)) << i;
    }
    // The lookups above would have raised the generation had any glyph been missing and not
    // fitted.
    EXPECT_EQ(atlas.Generation(), 1u);  // the second pass fitted
}

TEST(TextLayout, TextSpillingOntoANewPageKeepsEveryQuad) {
    const std::unique_ptr<GlyphAtlas> nearlyFull = testing::NearlyFullAtlas(2);
    GlyphAtlas& atlas = *nearlyFull;
    std::vector<TextQuad> quads;
    LayoutText(atlas, "超级英雄", Style(40), {{0, 0}, {1000, 100}}, quads);
    // A second page is allowed, so the overflow opens it instead of resetting, and quads already
    // made stay valid.
    EXPECT_EQ(atlas.Generation(), 0u);
    EXPECT_EQ(atlas.PageCount(), 2);
    ASSERT_EQ(quads.size(), 4u);
    const std::u32string text = U"超级英雄";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const Glyph& g = atlas.GetGlyph(text[i], 40);
        EXPECT_EQ(quads[i].page, g.page) << i;
        EXPECT_EQ(quads[i].uv1, glm::vec2(g.uvBottomRight.x, g.uvTopLeft.y)) << i;
    }
    // The first page had room for about one more glyph, so one text spans both pages and each quad
    // must name its own.
    EXPECT_EQ(quads.front().page, 0);
    EXPECT_EQ(quads.back().page, 1);
}

}  // namespace
}  // namespace engine
