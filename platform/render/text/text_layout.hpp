#pragma once

// Lays out UTF-8 text as textured quads in screen space (pixels, origin bottom-left, y up) for
// the renderer to draw with the glyph atlas texture. Layout appends to a caller-owned buffer, so
// a frame of text allocates nothing once the buffer and the atlas are warm.

#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/render/text/glyph_atlas.hpp"

namespace engine {

enum class TextAlignX { Left, Center, Right };  // horizontal placement of each line
enum class TextAlignY { Top, Middle, Bottom };  // vertical placement of the block of lines

// How a text looks and flows.
struct TextStyle {
    float pixelSize = 24.0f;               // em size in pixels (rounded, 1..256)
    glm::vec4 color{1.0f};                 // RGBA 0..1, copied to every quad
    TextAlignX alignX = TextAlignX::Left;  // within the rect, or about the anchor point
    TextAlignY alignY = TextAlignY::Top;   // within the rect, or about the anchor point
    float lineSpacing = 1.0f;              // multiplies the font's line height
    bool wrap = false;                     // break lines that overflow the rect's width
};

// A screen rectangle in pixels (bottom-left origin).
struct TextRect {
    glm::vec2 min{0.0f};   // bottom-left corner
    glm::vec2 size{0.0f};  // width and height
};

// One glyph to draw. Corner 0 is the bottom-left, corner 1 the top-right; the UVs address the
// glyph's atlas page as uploaded (v = 0 at its first row), so uv0.y > uv1.y.
struct TextQuad {
    glm::vec2 pos0{0.0f};   // bottom-left corner, screen pixels
    glm::vec2 pos1{0.0f};   // top-right corner, screen pixels
    glm::vec2 uv0{0.0f};    // atlas UV at pos0
    glm::vec2 uv1{0.0f};    // atlas UV at pos1
    glm::vec4 color{1.0f};  // text colour
    int page = 0;           // atlas page the UVs address
};

// The laid-out block: line boxes (advance widths, ascender to descender), not ink.
struct TextExtent {
    glm::vec2 min{0.0f};                          // bottom-left, screen pixels
    glm::vec2 max{0.0f};                          // top-right, screen pixels
    int lineCount = 0;                            // lines after breaks and wrapping (at least 1)
    glm::vec2 Size() const { return max - min; }  // width and height
};

// Lays out text inside a rect: '\n' breaks lines, and with style.wrap lines that would overflow
// the rect's width break at spaces or between CJK characters (a longer word breaks anywhere).
// Appends quads to `out` (it does not clear it). Quads stay valid while atlas.Generation() is
// unchanged: new atlas pages leave them alone.
TextExtent LayoutText(GlyphAtlas& atlas, std::string_view utf8, const TextStyle& style,
                      const TextRect& rect, std::vector<TextQuad>& out);

// Lays out text about an anchor point: Left/Center/Right put the point at each line's start,
// middle or end; Top/Middle/Bottom at the block's top, middle or bottom. Never wraps.
TextExtent LayoutTextAt(GlyphAtlas& atlas, std::string_view utf8, const TextStyle& style,
                        glm::vec2 anchor, std::vector<TextQuad>& out);

// The size the text would take (wrapping at wrapWidth when style.wrap), without quads.
glm::vec2 MeasureText(GlyphAtlas& atlas, std::string_view utf8, const TextStyle& style,
                      float wrapWidth = 0.0f);

}  // namespace engine
