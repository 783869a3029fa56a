#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/image.h"

namespace engine {

/// What a texture holds: RGBA pixels, one alpha channel (glyph atlases) or a render target.
enum class TextureKind { Rgba, Alpha, RenderTarget };

/// A picture the GPU can sample. Pixels stay on the CPU; back ends upload them on first use and
/// again after `MarkChanged`, or only the rows named by `MarkRowsChanged`. A render target has no
/// pixels: cameras draw into it and a raw-image view or material can show it like any texture.
class Texture {
  public:
    /// An RGBA texture from a picture (top row first).
    static std::shared_ptr<Texture> FromImage(std::string name, Image image);
    /// A one-channel texture (coverage as alpha), all zero, e.g. a glyph atlas.
    static std::shared_ptr<Texture> CreateAlpha(std::string name, int width, int height);
    /// A render target of the given size in pixels, with a depth buffer.
    static std::shared_ptr<Texture> CreateRenderTarget(std::string name, int width, int height);

    /// Unique id (GPU caches key on it).
    uint64_t Id() const { return id_; }
    /// Name for messages (file name or purpose).
    const std::string& Name() const { return name_; }
    /// What the texture holds.
    TextureKind Kind() const { return kind_; }
    /// Width in pixels.
    int Width() const { return width_; }
    /// Height in pixels.
    int Height() const { return height_; }
    /// RGBA bytes (4 per pixel) or alpha bytes (1 per pixel), top row first; empty for targets.
    const std::vector<uint8_t>& Pixels() const { return pixels_; }
    /// Writable pixels; call `MarkChanged` after editing.
    std::vector<uint8_t>& MutablePixels() { return pixels_; }
    /// Resizes (clearing pixels); a render target gets a new GPU buffer.
    void Resize(int width, int height);
    /// Tells back ends to upload the pixels again.
    void MarkChanged() { MarkRowsChanged(0, height_); }
    /// Tells back ends that only rows [begin, end) (top row first) changed since the previous
    /// revision, so a copy that is up to date otherwise needs just those rows.
    void MarkRowsChanged(int begin, int end);
    /// Grows with every change; back ends compare it with what they uploaded.
    uint64_t Revision() const { return revision_; }
    /// The rows [begin, end) changed after revision `since` (empty when none); false when that
    /// revision is too old to tell, and everything must be uploaded.
    bool ChangedRowsSince(uint64_t since, int& begin, int& end) const;
    /// Nearest-pixel sampling instead of smooth (off by default).
    bool pointFilter = false;
    /// Smaller copies for minified sampling (off for atlases, whose small copies would blend
    /// neighbouring pictures).
    bool mipmaps = true;
    /// Clamp to the edge instead of repeating (repeat by default, clamp for atlases/targets).
    bool clampToEdge = false;

  private:
    Texture(std::string name, TextureKind kind, int width, int height);
    uint64_t id_;
    std::string name_;
    TextureKind kind_;
    int width_;
    int height_;
    std::vector<uint8_t> pixels_;
    uint64_t revision_ = 1;
    static constexpr uint64_t kRowHistory = 8;  // recent revisions whose rows are remembered
    struct Rows {
        int begin = 0, end = 0;
    };
    std::array<Rows, kRowHistory> changedRows_{};  // by revision modulo kRowHistory
};

/// The 2x2 magenta-and-black texture shown where a texture could not be loaded.
std::shared_ptr<Texture> MissingTexture();
/// A 1x1 white texture, bound when a material has none.
std::shared_ptr<Texture> WhiteTexture();

}  // namespace engine
