#pragma once

// FreeType glyphs rasterised on demand into pages of single-channel CPU bitmaps. The renderer
// keeps one R8 texture per page (row 0 first, at texture v = 0), uploads only the rows that
// TakeDirtyRows reports, and samples them as coverage (alpha). A full page is followed by a new
// one, so glyphs and the layouts made of them stay valid; only when every allowed page is full
// does the atlas empty itself and start a new generation.

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/render/text/font_locator.hpp"

namespace engine {

// One glyph at one pixel size. Offsets are in pixels with y up, relative to the pen on the
// baseline.
struct Glyph {
    glm::ivec2 atlasPos{0};      // top-left texel in the atlas
    glm::ivec2 size{0};          // bitmap size in texels; zero for blank glyphs such as a space
    glm::ivec2 bearing{0};       // bitmap left edge and top edge from the pen
    float advance = 0.0f;        // pen movement to the next glyph
    glm::vec2 uvTopLeft{0};      // atlas UV of the bitmap's top-left corner
    glm::vec2 uvBottomRight{0};  // atlas UV of the bitmap's bottom-right corner
    int font = 0;                // which font of the atlas drew it
    int page = 0;                // which atlas page holds the bitmap
};

// Rows [begin, end) of a page, top row first; empty when begin == end.
struct RowSpan {
    int begin = 0;
    int end = 0;
    bool Empty() const { return end <= begin; }
};

// Vertical metrics of the main font at one pixel size (y up).
struct LineMetrics {
    float ascender = 0.0f;    // baseline to the top of the tallest glyphs (> 0)
    float descender = 0.0f;   // baseline to the bottom of the lowest glyphs (<= 0)
    float lineHeight = 0.0f;  // baseline-to-baseline distance
};

class GlyphAtlas {
  public:
    static constexpr int kDefaultSize = 2048;   // page width and height in texels
    static constexpr int kDefaultMaxPages = 4;  // pages before a full atlas starts over
    static constexpr int kMaxPixelSize = 256;   // larger text sizes are clamped to this

    // Opens the fonts (the first is the text font, the others fill in missing glyphs; private-use
    // code points prefer the later, icon fonts); throws FontError when a file cannot be opened.
    // Holds up to maxPages pages of size x size texels (at least one).
    explicit GlyphAtlas(const std::vector<FontFile>& fonts, int size = kDefaultSize,
                        int maxPages = kDefaultMaxPages);
    // The CJK text font and the icon font found on this system; throws FontError if missing.
    static std::unique_ptr<GlyphAtlas> CreateDefault(int size = kDefaultSize,
                                                     int maxPages = kDefaultMaxPages);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // The glyph for a code point at a pixel size, rasterised on first use. A code point that no
    // font has gives the text font's missing-glyph box. The reference lives until the next call.
    const Glyph& GetGlyph(char32_t codepoint, int pixelSize);
    bool HasGlyph(char32_t codepoint) const;  // some font of the atlas has this code point
    LineMetrics Metrics(int pixelSize);       // line metrics of the text font at this size

    const std::uint8_t* Pixels(int page = 0) const;  // Width() * Height() coverage bytes of a
                                                     // page, row by row
    int Width() const;                               // page width in texels
    int Height() const;                              // page height in texels
    int PageCount() const;                           // pages opened so far (1..MaxPages())
    int MaxPages() const;              // pages allowed before a full atlas starts over
    RowSpan TakeDirtyRows(int page);   // rows of a page changed since the last call, then none
    std::uint64_t Version() const;     // changes whenever any page's pixels change
    std::uint32_t Generation() const;  // changes when a full atlas was emptied: quads and UVs
                                       // taken under an older generation are stale
    std::size_t GlyphCount() const;    // glyphs currently held
    int FontCount() const;             // fonts opened

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
