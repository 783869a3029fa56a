/*
 * Rasterises glyphs on first request, packs them into square coverage pages and remembers where
 * each one went. GetGlyph looks in the cache and, on a miss, has Rasterise pick a font, render the
 * glyph, reserve a spot and copy the bitmap in. Each stored bitmap widens the page's dirty rows
 * and raises the version, which tells the renderer what to upload. When the last allowed page has
 * no room, Reserve empties all pages and the cache and raises the generation, so earlier positions
 * no longer hold.
 */
#include "platform/render/text/glyph_atlas.hpp"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "platform/render/text/shelf_packer.hpp"

namespace engine {
namespace {

constexpr int kPadding = 1;  // empty texels right of and below each glyph, against bleeding

std::string FreeTypeError(FT_Error error) {
    const char* text = FT_Error_String(error);
    return text ? std::string(text) : "FreeType error " + std::to_string(error);
}

bool IsPrivateUse(char32_t cp) {
    return (cp >= 0xE000 && cp <= 0xF8FF) || cp >= 0xF0000;
}

// The code point fills the low 32 bits and the size the high ones, so 'A' at 16 and at 17 pixels
// are separate entries.
std::uint64_t GlyphKey(char32_t cp, int pixelSize) {
    return static_cast<std::uint64_t>(cp) | (static_cast<std::uint64_t>(pixelSize) << 32);
}

// One bitmap of the atlas with its packer and the rows changed since the renderer last looked.
struct AtlasPage {
    std::vector<std::uint8_t> pixels;
    ShelfPacker packer;
    RowSpan dirty;

    explicit AtlasPage(int size)
        : pixels(static_cast<std::size_t>(size) * size, 0), packer(size, size) {}

    // Keeps one span that covers all changes: rows 0 to 10 and then 50 to 60 become 0 to 60,
    // including the untouched rows between.
    void MarkDirty(int begin, int end) {
        dirty = dirty.Empty() ? RowSpan{begin, end}
                              : RowSpan{std::min(dirty.begin, begin), std::max(dirty.end, end)};
    }
};

}  // namespace

struct GlyphAtlas::Impl {
    FT_Library library = nullptr;
    std::vector<FT_Face> faces;
    std::vector<int> faceSizes;  // pixel size currently set on each face
    int size;
    int maxPages;
    std::vector<AtlasPage> pages;
    std::unordered_map<std::uint64_t, Glyph> glyphs;
    std::unordered_map<int, LineMetrics> metrics;
    std::uint64_t version = 1;
    std::uint32_t generation = 0;

    Impl(int atlasSize, int pageLimit) : size(atlasSize), maxPages(pageLimit) {
        // Reserving the limit up front means that opening another page never moves the existing
        // ones.
        pages.reserve(static_cast<std::size_t>(maxPages));
        pages.emplace_back(size);
    }

    ~Impl() {
        // Faces go before the library, because FT_Done_FreeType destroys the faces it still owns
        // and would leave these handles dangling.
        for (FT_Face face : faces) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }

    void SetPixelSize(int font, int pixelSize) {
        // The size is state of the face, shared by Rasterise and Metrics. Both must come through
        // here, or the recorded size no longer matches the face.
        if (faceSizes[font] == pixelSize) return;
        FT_Set_Pixel_Sizes(faces[font], 0, static_cast<FT_UInt>(pixelSize));
        faceSizes[font] = pixelSize;
    }

    // The font that draws a code point and its glyph index; font 0, index 0 (the missing-glyph
    // box) when none has it. Icons live in the private-use area, where the text font may have
    // unrelated glyphs, so there the later fonts go first.
    std::pair<int, FT_UInt> Choose(char32_t cp) const {
        const int n = static_cast<int>(faces.size());
        for (int k = 0; k < n; ++k) {
            const int font = IsPrivateUse(cp) ? n - 1 - k : k;
            if (FT_UInt index = FT_Get_Char_Index(faces[font], cp)) return {font, index};
        }
        return {0, 0};
    }

    // Copies FreeType's bitmap (8-bit grey or 1-bit mono) into a page at `at`.
    void Blit(const FT_Bitmap& bitmap, int page, glm::ivec2 at) {
        AtlasPage& target = pages[static_cast<std::size_t>(page)];
        for (unsigned row = 0; row < bitmap.rows; ++row) {
            // Rows are stepped by pitch, not width, since FreeType may pad them.
            const unsigned char* src =
                bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
            std::uint8_t* dst =
                target.pixels.data() + static_cast<std::size_t>(at.y + row) * size + at.x;
            if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
                for (unsigned col = 0; col < bitmap.width; ++col) {
                    // Mono rows hold eight pixels a byte, highest bit first: column 10 is byte 1,
                    // mask 0x20.
                    dst[col] = (src[col >> 3] & (0x80 >> (col & 7))) ? 255 : 0;
                }
            } else {
                std::memcpy(dst, src, bitmap.width);
            }
        }
    }

    // A free spot on some page: an earlier page's gap, else a new page while the limit allows.
    std::optional<std::pair<int, glm::ivec2>> Reserve(int width, int height) {
        const int w = width + kPadding, h = height + kPadding;
        // Tested before anything else, so a glyph that could never fit does not empty the atlas.
        // With padding, the largest side that fits is one texel less than the page.
        if (w > size || h > size) return std::nullopt;
        for (std::size_t p = 0; p < pages.size(); ++p) {
            if (auto spot = pages[p].packer.Insert(w, h)) return std::pair{int(p), *spot};
        }
        if (static_cast<int>(pages.size()) < maxPages) {
            pages.emplace_back(size);
            if (auto spot = pages.back().packer.Insert(w, h))
                return std::pair{int(pages.size()) - 1, *spot};
        }
        // Every page is full: start over. Text laid out earlier must be laid out again (new
        // generation); the emptied pages are uploaded whole once.
        for (AtlasPage& page : pages) {
            std::fill(page.pixels.begin(), page.pixels.end(), std::uint8_t{0});
            page.packer.Clear();
            page.MarkDirty(0, size);
        }
        // This ends the life of each reference GetGlyph has handed out. Line metrics stay, as they
        // do not depend on the pages.
        glyphs.clear();
        ++generation;
        ++version;
        if (auto spot = pages.front().packer.Insert(w, h)) return std::pair{0, *spot};
        return std::nullopt;
    }

    Glyph Rasterise(char32_t cp, int pixelSize) {
        const auto [font, index] = Choose(cp);
        // Must come before loading, as FreeType renders at the size currently set on the face.
        SetPixelSize(font, pixelSize);
        FT_Face face = faces[font];
        Glyph glyph;
        glyph.font = font;
        FT_Error error =
            FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP);
        // The second try drops the light hinting and allows bitmaps embedded in the font, which
        // may be mono; Blit handles those too.
        if (error) error = FT_Load_Glyph(face, index, FT_LOAD_RENDER);
        if (error) {
            // A glyph that fails to load still moves the pen by half the size, 8 pixels at size
            // 16, and draws nothing. GetGlyph caches this result, so the load is not tried again
            // while the entry lives.
            glyph.advance = pixelSize * 0.5f;
            return glyph;
        }
        const FT_GlyphSlot slot = face->glyph;
        // FreeType gives advances in 1/64 pixel, so 640 means 10 pixels.
        glyph.advance = static_cast<float>(slot->advance.x) / 64.0f;
        const FT_Bitmap& bitmap = slot->bitmap;
        const bool drawable =
            bitmap.pixel_mode == FT_PIXEL_MODE_GRAY || bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
        // Blank glyphs, such as a space, leave here with their advance and a zero size, taking no
        // room in the atlas.
        if (!drawable || bitmap.width == 0 || bitmap.rows == 0) return glyph;
        const int w = static_cast<int>(bitmap.width);
        const int h = static_cast<int>(bitmap.rows);
        const auto reserved = Reserve(w, h);
        if (!reserved) return glyph;  // larger than a whole page
        const auto [page, spot] = *reserved;
        Blit(bitmap, page, spot);
        pages[static_cast<std::size_t>(page)].MarkDirty(spot.y,
                                                        std::min(spot.y + h + kPadding, size));
        ++version;
        glyph.page = page;
        glyph.atlasPos = spot;
        glyph.size = {w, h};
        glyph.bearing = {slot->bitmap_left, slot->bitmap_top};
        // The UVs span the bitmap without its padding: 16 texels at x = 512 on a 2048 page run
        // from 0.25 to 0.2578.
        glyph.uvTopLeft = glm::vec2(spot) / static_cast<float>(size);
        glyph.uvBottomRight = glm::vec2(spot + glyph.size) / static_cast<float>(size);
        return glyph;
    }
};

// Sizes below 16 and page limits below 1 are raised to those values. If a font fails to open, the
// exception destroys impl_, which releases the library and the faces opened so far.
GlyphAtlas::GlyphAtlas(const std::vector<FontFile>& fonts, int size, int maxPages)
    : impl_(std::make_unique<Impl>(std::max(size, 16), std::max(maxPages, 1))) {
    if (fonts.empty()) throw FontError("GlyphAtlas needs at least one font");
    if (FT_Error error = FT_Init_FreeType(&impl_->library)) {
        throw FontError("Cannot start FreeType: " + FreeTypeError(error));
    }
    for (const FontFile& file : fonts) {
        FT_Face face = nullptr;
        if (FT_Error error =
                FT_New_Face(impl_->library, file.path.c_str(), file.faceIndex, &face)) {
            throw FontError("Cannot open font file '" + file.path + "' (face " +
                            std::to_string(file.faceIndex) + "): " + FreeTypeError(error));
        }
        impl_->faces.push_back(face);
        impl_->faceSizes.push_back(0);
    }
    impl_->glyphs.reserve(512);
}

std::unique_ptr<GlyphAtlas> GlyphAtlas::CreateDefault(int size, int maxPages) {
    // The order matters: font 0 supplies the line metrics and the missing-glyph box, and the last
    // font is asked first for private-use code points.
    return std::make_unique<GlyphAtlas>(
        std::vector<FontFile>{LocateFont(CjkFontRequest()), LocateFont(IconFontRequest())}, size,
        maxPages);
}

GlyphAtlas::~GlyphAtlas() = default;

const Glyph& GlyphAtlas::GetGlyph(char32_t codepoint, int pixelSize) {
    // Clamped before the key is made, so sizes 256 and 300 share one entry.
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    const std::uint64_t key = GlyphKey(codepoint, pixelSize);
    if (auto it = impl_->glyphs.find(key); it != impl_->glyphs.end()) return it->second;
    Glyph glyph = impl_->Rasterise(codepoint, pixelSize);
    // Inserted only after Rasterise returns, because making room may have cleared the whole cache.
    return impl_->glyphs.emplace(key, glyph).first->second;
}

bool GlyphAtlas::HasGlyph(char32_t codepoint) const {
    for (FT_Face face : impl_->faces) {
        if (FT_Get_Char_Index(face, codepoint) != 0) return true;
    }
    return false;
}

LineMetrics GlyphAtlas::Metrics(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    if (auto it = impl_->metrics.find(pixelSize); it != impl_->metrics.end()) return it->second;
    impl_->SetPixelSize(0, pixelSize);
    const FT_Size_Metrics& m = impl_->faces[0]->size->metrics;
    LineMetrics metrics;
    metrics.ascender = static_cast<float>(m.ascender) / 64.0f;
    metrics.descender = static_cast<float>(m.descender) / 64.0f;
    metrics.lineHeight = static_cast<float>(m.height) / 64.0f;
    // Some fonts report no usable values. The pixel size then stands in for the ascender, and the
    // line height becomes ascender minus descender: 14 and -4 give 18.
    if (metrics.ascender <= 0.0f) metrics.ascender = static_cast<float>(pixelSize);
    if (metrics.lineHeight <= 0.0f) metrics.lineHeight = metrics.ascender - metrics.descender;
    impl_->metrics.emplace(pixelSize, metrics);
    return metrics;
}

// A page number outside the opened pages throws std::out_of_range, here and in TakeDirtyRows.
const std::uint8_t* GlyphAtlas::Pixels(int page) const {
    return impl_->pages.at(static_cast<std::size_t>(page)).pixels.data();
}
int GlyphAtlas::Width() const {
    return impl_->size;
}
int GlyphAtlas::Height() const {
    return impl_->size;
}
int GlyphAtlas::PageCount() const {
    return static_cast<int>(impl_->pages.size());
}
int GlyphAtlas::MaxPages() const {
    return impl_->maxPages;
}
RowSpan GlyphAtlas::TakeDirtyRows(int page) {
    // Reading also resets the span, so rows that the caller takes but does not upload are not
    // reported again.
    return std::exchange(impl_->pages.at(static_cast<std::size_t>(page)).dirty, RowSpan{});
}
// A glyph that forces the atlas to empty raises this twice, once for the clearing and once for its
// own bitmap.
std::uint64_t GlyphAtlas::Version() const {
    return impl_->version;
}
std::uint32_t GlyphAtlas::Generation() const {
    return impl_->generation;
}
std::size_t GlyphAtlas::GlyphCount() const {
    return impl_->glyphs.size();
}
int GlyphAtlas::FontCount() const {
    return static_cast<int>(impl_->faces.size());
}

}  // namespace engine
