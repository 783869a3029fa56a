#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/render_frame.h"
#include "platform/render/text/glyph_atlas.hpp"
#include "platform/render/text/text_layout.hpp"

namespace engine {

/// Puts laid-out text into an overlay, keeping one texture per glyph atlas page up to date.
class TextDrawer {
  public:
    /// Draws with the given atlas.
    explicit TextDrawer(std::unique_ptr<GlyphAtlas> atlas);
    /// Draws with the system's CJK text font and icon font; null with `error` (naming the
    /// Debian package to install) when a font is missing.
    static std::unique_ptr<TextDrawer> CreateDefault(std::string& error);

    /// Lays out text about an anchor point (pixels, bottom-left origin) into the overlay.
    TextExtent DrawAt(std::string_view utf8, const TextStyle& style, glm::vec2 anchor,
                      Overlay& out);
    /// Lays out text inside a rectangle into the overlay.
    TextExtent DrawInRect(std::string_view utf8, const TextStyle& style, const TextRect& rect,
                          Overlay& out);
    /// Copies the rows of new glyphs into the page textures; call once before the overlay is
    /// drawn.
    void Sync();
    /// The atlas.
    GlyphAtlas& Atlas() { return *atlas_; }
    /// The texture that glyphs on an atlas page are sampled from (the page exists).
    const Texture& PageTexture(int page);

  private:
    void Append(Overlay& out);

    std::unique_ptr<GlyphAtlas> atlas_;
    std::vector<std::shared_ptr<Texture>> pages_;
    std::vector<TextQuad> quads_;
    uint64_t syncedVersion_ = ~uint64_t(0);
};

}  // namespace engine
