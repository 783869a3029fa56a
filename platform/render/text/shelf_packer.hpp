#pragma once

// Places rectangles into a fixed-size area in rows ("shelves"); used by the glyph atlas.

#include <optional>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

class ShelfPacker {
  public:
    ShelfPacker(int width, int height);                       // empty area of this size
    std::optional<glm::ivec2> Insert(int width, int height);  // top-left of a free spot, or none
    void Clear();                                             // forget every placed rectangle
    int Width() const { return width_; }                      // area width
    int Height() const { return height_; }                    // area height

  private:
    struct Shelf {
        int y;       // top row
        int height;  // row height
        int used;    // columns taken from the left
    };
    int width_;
    int height_;
    int nextY_ = 0;  // top of the next new shelf
    std::vector<Shelf> shelves_;
};

}  // namespace engine
