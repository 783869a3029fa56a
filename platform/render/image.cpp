/*
 * Creates, flips, decodes and encodes pictures held as tightly packed 8-bit RGBA, leaving the file
 * formats to stb. Decoding and writing report failure through the return value and an error text
 * that names the picture or path.
 */
#include "platform/render/image.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cerrno>
#include <cstring>

namespace engine {

Image Image::Filled(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    Image image;
    image.width = width;
    image.height = height;
    // Widening before the multiplication keeps it out of int: 40000 x 20000 x 4 is 3.2 billion,
    // more than a 32-bit int holds.
    image.pixels.resize(size_t(width) * height * 4);
    for (size_t i = 0; i < image.pixels.size(); i += 4) {
        image.pixels[i] = r;
        image.pixels[i + 1] = g;
        image.pixels[i + 2] = b;
        image.pixels[i + 3] = a;
    }
    return image;
}

void Image::FlipRows() {
    const size_t row = size_t(width) * 4;
    std::vector<uint8_t> tmp(row);
    // Stops at the middle row: with height 5, rows 0 and 4 swap, then 1 and 3, and row 2 stays.
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* top = &pixels[size_t(y) * row];
        uint8_t* bottom = &pixels[size_t(height - 1 - y) * row];
        std::memcpy(tmp.data(), top, row);
        std::memcpy(top, bottom, row);
        std::memcpy(bottom, tmp.data(), row);
    }
}

bool DecodeImage(std::string_view bytes, const std::string& name, Image& out, std::string& error) {
    int w = 0, h = 0, channels = 0;
    stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                          int(bytes.size()), &w, &h, &channels, 4);
    if (!data) {
        const char* reason = stbi_failure_reason();
        error = "cannot decode image \"" + name + "\": " + (reason ? reason : "unknown error");
        return false;
    }
    out.width = w;
    out.height = h;
    // The size uses 4 rather than channels, because stb was asked for RGBA while channels reports
    // what the file itself held.
    out.pixels.assign(data, data + size_t(w) * h * 4);
    stbi_image_free(data);
    return true;
}

bool WritePngFile(const std::string& path, const Image& image, std::string& error) {
    // The size test keeps stb from reading past the end of a buffer shorter than width and height
    // promise.
    if (image.Empty() || image.pixels.size() < size_t(image.width) * image.height * 4) {
        error = "cannot write \"" + path + "\": the image is empty";
        return false;
    }
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(),
                        image.width * 4)) {
        error = "cannot write \"" + path + "\": " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace engine
