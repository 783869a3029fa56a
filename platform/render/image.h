#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// An 8-bit RGBA picture in memory, top row first.
struct Image {
    int width = 0;                ///< Width in pixels.
    int height = 0;               ///< Height in pixels.
    std::vector<uint8_t> pixels;  ///< width * height * 4 bytes, row-major, top row first.

    /// Allocates a picture filled with one colour.
    static Image Filled(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255);
    /// True when the picture has no pixels.
    bool Empty() const { return width <= 0 || height <= 0; }
    /// The four bytes of pixel (x, y), y counted from the top.
    const uint8_t* At(int x, int y) const { return &pixels[(size_t(y) * width + x) * 4]; }
    /// Writable bytes of pixel (x, y), y counted from the top.
    uint8_t* At(int x, int y) { return &pixels[(size_t(y) * width + x) * 4]; }
    /// Turns the picture upside down (GL reads rows bottom first).
    void FlipRows();
};

/// Decodes PNG, JPEG, TGA or BMP bytes as RGBA; on failure returns false and says why in
/// `error`, naming the picture by `name`.
bool DecodeImage(std::string_view bytes, const std::string& name, Image& out, std::string& error);
/// Writes the picture as PNG; on failure returns false and says why in `error`.
bool WritePngFile(const std::string& path, const Image& image, std::string& error);

}  // namespace engine
