#include "platform/render/text_drawer.h"

#include <cstring>

namespace engine {

TextDrawer::TextDrawer(std::unique_ptr<GlyphAtlas> atlas)
    : atlas_(std::move(atlas)),
      texture_(Texture::CreateAlpha("glyph atlas", atlas_->Width(), atlas_->Height())) {}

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
        out.AddQuad(texture_.get(), {q.pos0, q.pos1 - q.pos0},
                    {q.uv0.x, 1.0f - q.uv0.y, q.uv1.x, 1.0f - q.uv1.y}, q.color);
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
    std::memcpy(texture_->MutablePixels().data(), atlas_->Pixels(),
                size_t(atlas_->Width()) * atlas_->Height());
    texture_->MarkChanged();
}

}  // namespace engine
