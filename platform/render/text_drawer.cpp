/*
 * Turns text into overlay quads and keeps one texture per glyph atlas page in step with the atlas.
 * DrawAt and DrawInRect lay text out into the shared quads_ buffer, and Append hands those quads
 * to the overlay. Sync then copies changed atlas rows into the textures, so it belongs after the
 * frame's last draw call and before the overlay is rendered.
 */
#include "platform/render/text_drawer.h"

#include <cstring>
#include <string>

namespace engine {

TextDrawer::TextDrawer(std::unique_ptr<GlyphAtlas> atlas) : atlas_(std::move(atlas)) {
    pages_.reserve(std::size_t(atlas_->MaxPages()));
}

// Fills every gap up to the requested page, so an index in pages_ equals the atlas page number:
// asking for page 2 with one texture present adds pages 1 and 2.
const Texture& TextDrawer::PageTexture(int page) {
    // Pages open while text is laid out; their textures follow on first use.
    while (int(pages_.size()) <= page)
        pages_.push_back(Texture::CreateAlpha("glyph atlas page " + std::to_string(pages_.size()),
                                              atlas_->Width(), atlas_->Height()));
    return *pages_[std::size_t(page)];
}

std::unique_ptr<TextDrawer> TextDrawer::CreateDefault(std::string& error) {
    try {
        return std::make_unique<TextDrawer>(GlyphAtlas::CreateDefault());
    } catch (const FontError& e) {
        error = e.what();
        return nullptr;
    }
}

void TextDrawer::Append(Overlay& out) {
    // The atlas addresses its first row at v = 0; textures keep the top row at v = 1.
    for (const TextQuad& q : quads_)
        out.AddQuad(&PageTexture(q.page), {q.pos0, q.pos1 - q.pos0},
                    {q.uv0.x, 1.0f - q.uv0.y, q.uv1.x, 1.0f - q.uv1.y}, q.color);
    // Without this the next draw call would add the same quads again; clearing keeps the capacity
    // for reuse.
    quads_.clear();
}

TextExtent TextDrawer::DrawAt(std::string_view utf8, const TextStyle& style, glm::vec2 anchor,
                              Overlay& out) {
    const TextExtent extent = LayoutTextAt(*atlas_, utf8, style, anchor, quads_);
    Append(out);
    return extent;
}

TextExtent TextDrawer::DrawInRect(std::string_view utf8, const TextStyle& style,
                                  const TextRect& rect, Overlay& out) {
    const TextExtent extent = LayoutText(*atlas_, utf8, style, rect, quads_);
    Append(out);
    return extent;
}

void TextDrawer::Sync() {
    if (atlas_->Version() == syncedVersion_) return;
    syncedVersion_ = atlas_->Version();
    // Only the rows new glyphs touched; the back end uploads just those rows too.
    const std::size_t width = std::size_t(atlas_->Width());
    for (int page = 0; page < atlas_->PageCount(); ++page) {
        const RowSpan rows = atlas_->TakeDirtyRows(page);
        if (rows.Empty()) continue;
        // Called for its side effect: no quad may have used this page yet, and the index below
        // needs its texture to exist.
        PageTexture(page);
        Texture& texture = *pages_[std::size_t(page)];
        // Alpha textures hold one byte per pixel, so at width 1024 rows 10 to 14 start at byte
        // 10240 and span 4096 bytes.
        const std::size_t offset = std::size_t(rows.begin) * width;
        std::memcpy(texture.MutablePixels().data() + offset, atlas_->Pixels(page) + offset,
                    std::size_t(rows.end - rows.begin) * width);
        texture.MarkRowsChanged(rows.begin, rows.end);
    }
}

}  // namespace engine
