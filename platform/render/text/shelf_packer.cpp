#include "platform/render/text/shelf_packer.hpp"

namespace engine {

ShelfPacker::ShelfPacker(int width, int height) : width_(width), height_(height) {
    shelves_.reserve(64);
}

std::optional<glm::ivec2> ShelfPacker::Insert(int width, int height) {
    if (width <= 0 || height <= 0 || width > width_ || height > height_) return std::nullopt;
    // The shelf that wastes the least height; glyphs of one size share rows this way.
    Shelf* best = nullptr;
    for (Shelf& shelf : shelves_) {
        if (shelf.height >= height && shelf.used + width <= width_ &&
            (best == nullptr || shelf.height < best->height)) {
            best = &shelf;
        }
    }
    // Open a new shelf rather than park a small glyph in a much taller row.
    if (best != nullptr && best->height > height + height / 2 && nextY_ + height <= height_) {
        best = nullptr;
    }
    if (best == nullptr) {
        if (nextY_ + height > height_) return std::nullopt;
        shelves_.push_back({nextY_, height, 0});
        nextY_ += height;
        best = &shelves_.back();
    }
    const glm::ivec2 spot(best->used, best->y);
    best->used += width;
    return spot;
}

void ShelfPacker::Clear() {
    shelves_.clear();
    nextY_ = 0;
}

}  // namespace engine
