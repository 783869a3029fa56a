/*
 * Keeps a texture's pixels on the CPU together with a short log of which rows each revision
 * changed. Every change goes through MarkRowsChanged, which advances the revision and records its
 * rows, and ChangedRowsSince merges the records a back end has not seen yet. The factories build
 * on the private constructor, whose Resize call already counts as one change.
 */
#include "platform/render/texture.h"

#include <algorithm>

#include "platform/render/mesh.h"

namespace engine {

Texture::Texture(std::string name, TextureKind kind, int width, int height)
    : id_(NextRenderResourceId()), name_(std::move(name)), kind_(kind) {
    Resize(width, height);
}

void Texture::Resize(int width, int height) {
    width_ = width > 0 ? width : 1;
    height_ = height > 0 ? height : 1;
    // A render target gets zero bytes per pixel, so its pixel buffer stays empty.
    const size_t bytes = kind_ == TextureKind::Rgba ? 4 : kind_ == TextureKind::Alpha ? 1 : 0;
    pixels_.assign(size_t(width_) * height_ * bytes, 0);
    MarkChanged();
}

// An inverted range is clamped to an empty one but still uses up a revision. The slot is reused in
// a ring: revision 10 overwrites the rows of revision 2.
void Texture::MarkRowsChanged(int begin, int end) {
    begin = std::clamp(begin, 0, height_);
    ++revision_;
    changedRows_[revision_ % kRowHistory] = {begin, std::clamp(end, begin, height_)};
}

bool Texture::ChangedRowsSince(uint64_t since, int& begin, int& end) const {
    begin = end = 0;
    if (since >= revision_) return true;
    // With revision 10, since = 2 needs revisions 3 to 10, which all still have slots; since = 1
    // would need revision 2, already overwritten.
    if (revision_ - since > kRowHistory) return false;
    for (uint64_t r = since + 1; r <= revision_; ++r) {
        const Rows& rows = changedRows_[r % kRowHistory];
        if (rows.end <= rows.begin) continue;
        // The result is one covering span: rows 2 to 4 and 10 to 12 merge into 2 to 12, untouched
        // rows included.
        begin = end > begin ? std::min(begin, rows.begin) : rows.begin;
        end = std::max(end, rows.end);
    }
    return true;
}

std::shared_ptr<Texture> Texture::FromImage(std::string name, Image image) {
    std::shared_ptr<Texture> t(new Texture(std::move(name), TextureKind::Rgba, 0, 0));
    t->width_ = image.width > 0 ? image.width : 1;
    t->height_ = image.height > 0 ? image.height : 1;
    t->pixels_ = std::move(image.pixels);
    // Forces the buffer to match the dimensions: missing bytes become opaque white and surplus
    // ones are cut off.
    t->pixels_.resize(size_t(t->width_) * t->height_ * 4, 255);
    return t;
}

std::shared_ptr<Texture> Texture::CreateAlpha(std::string name, int width, int height) {
    std::shared_ptr<Texture> t(new Texture(std::move(name), TextureKind::Alpha, width, height));
    t->clampToEdge = true;
    return t;
}

std::shared_ptr<Texture> Texture::CreateRenderTarget(std::string name, int width, int height) {
    std::shared_ptr<Texture> t(
        new Texture(std::move(name), TextureKind::RenderTarget, width, height));
    t->clampToEdge = true;
    return t;
}

std::shared_ptr<Texture> MissingTexture() {
    static const std::shared_ptr<Texture> texture = [] {
        Image image = Image::Filled(2, 2, 255, 0, 255);
        // Pixels 1 and 2 are the top-right and bottom-left ones, which makes a checkerboard.
        for (int i : {1, 2}) {
            uint8_t* p = &image.pixels[size_t(i) * 4];
            p[0] = p[1] = p[2] = 0;
        }
        auto t = Texture::FromImage("missing", std::move(image));
        t->pointFilter = true;
        return t;
    }();
    return texture;
}

std::shared_ptr<Texture> WhiteTexture() {
    static const std::shared_ptr<Texture> texture =
        Texture::FromImage("white", Image::Filled(1, 1, 255, 255, 255));
    return texture;
}

}  // namespace engine
