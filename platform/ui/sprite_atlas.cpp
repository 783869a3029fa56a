/*
 * Packs the pictures under a folder into square RGBA pages and hands them out by name. The
 * constructor does the work in a fixed order: it reads the borders, opens the first page with the
 * white block, then copies each decoded picture into the newest page and records its uv, size and
 * border. Only after the last copy are the pages marked changed and the sprites sorted by name,
 * the order Find needs for its binary search. Default keeps one shared atlas, and the installed
 * loader looks names up in it.
 */
#include <algorithm>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "platform/engine/assets.h"
#include "platform/engine/file_io.h"
#include "platform/engine/log.h"
#include "platform/engine/paths.h"
#include "platform/render/image.h"
#include "platform/render/text/shelf_packer.hpp"
#include "platform/ui/sprite.h"

namespace engine {
namespace {

constexpr int kPadding = 2;    // texels between sprites, against bleeding when filtered
constexpr int kWhiteSize = 4;  // the white block's side

// A decoded picture waiting for its place on a page.
struct Loaded {
    std::string name;
    Image image;
};

// Gathers what can be decoded; a folder that does not exist gives an empty list, so the atlas then
// holds just its white block.
std::vector<Loaded> ReadPictures(const std::filesystem::path& root) {
    std::vector<Loaded> out;
    std::error_code ec;
    if (!std::filesystem::is_directory(root, ec)) return out;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root, ec)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".png") continue;
        // "UI/Button.png" below the root becomes "UI/Button"; the generic form uses forward
        // slashes on every platform, so lookups do not depend on the system.
        std::string name =
            std::filesystem::relative(entry.path(), root).replace_extension().generic_string();
        const auto bytes = ReadFileText(entry.path());
        Loaded picture{name, {}};
        std::string error;
        // The missing-file test comes first, so the empty optional is never dereferenced; error is
        // then still blank, hence the fixed text in the log.
        if (!bytes || !DecodeImage(*bytes, entry.path().string(), picture.image, error)) {
            Log::Error("sprite {}: {}", name, bytes ? error : "cannot be read");
            continue;
        }
        out.push_back(std::move(picture));
    }
    // Tallest first packs shelves tightly; names break ties so every run packs alike.
    std::sort(out.begin(), out.end(), [](const Loaded& a, const Loaded& b) {
        if (a.image.height != b.image.height) return a.image.height > b.image.height;
        return a.name < b.name;
    });
    return out;
}

// Copies row by row, four bytes a pixel, and checks no bounds: the whole picture must fit at that
// place. At (10, 3) the first row starts at byte (3 * 2048 + 10) * 4 = 24616.
void Blit(const Image& from, std::vector<uint8_t>& page, glm::ivec2 at) {
    for (int y = 0; y < from.height; ++y) {
        std::copy_n(from.At(0, y), size_t(from.width) * 4,
                    &page[(size_t(at.y + y) * SpriteAtlas::kPageSize + at.x) * 4]);
    }
}

glm::vec4 ReadBorder(const nlohmann::json& borders, const std::string& name) {
    const auto it = borders.find(name);
    if (it == borders.end()) return glm::vec4(0.0f);
    if (!it->is_array() || it->size() != 4) {
        Log::Error("sprites/borders.json: at /{}: expected [left, bottom, right, top]", name);
        return glm::vec4(0.0f);
    }
    glm::vec4 b;
    // A negative or non-numeric entry counts as 0: [4, -2, "x", 6] gives (4, 0, 0, 6).
    for (int i = 0; i < 4; ++i)
        b[i] = std::max(0.0f, (*it)[size_t(i)].is_number() ? (*it)[size_t(i)].get<float>() : 0.0f);
    return b;
}

}  // namespace

SpriteAtlas::SpriteAtlas(const std::string& folder) {
    const std::filesystem::path root(folder);
    nlohmann::json borders = nlohmann::json::object();
    if (const auto text = ReadFileText(root / "borders.json")) {
        // With exceptions turned off, broken JSON yields a discarded value, which is not an object
        // and so takes the same path as a wrong top-level type.
        borders = nlohmann::json::parse(*text, nullptr, false);
        if (!borders.is_object()) {
            Log::Error("sprites/borders.json: expected an object of sprite names");
            borders = nlohmann::json::object();
        }
    }
    // Runs parallel to pages_: one packer for each page, added together in newPage.
    std::vector<std::unique_ptr<ShelfPacker>> packers;
    auto newPage = [&] {
        pages_.push_back(Texture::FromImage("sprite atlas " + std::to_string(pages_.size()),
                                            Image::Filled(kPageSize, kPageSize, 0, 0, 0, 0)));
        pages_.back()->clampToEdge = true;
        // Smaller mip levels would average neighbouring sprites together across the thin padding.
        pages_.back()->mipmaps = false;
        packers.push_back(std::make_unique<ShelfPacker>(kPageSize, kPageSize));
    };
    newPage();
    {
        const glm::ivec2 at = *packers[0]->Insert(kWhiteSize + kPadding, kWhiteSize + kPadding);
        Blit(Image::Filled(kWhiteSize, kWhiteSize, 255, 255, 255, 255), pages_[0]->MutablePixels(),
             at);
        white_ = std::make_shared<Sprite>();
        white_->name = "(white)";
        white_->page = pages_[0];
        // Both uv corners are the block's centre, so a quad of any size samples one point, and
        // filtering there touches white texels only.
        const glm::vec2 c = (glm::vec2(at) + kWhiteSize * 0.5f) / float(kPageSize);
        white_->uv = {c.x, 1.0f - c.y, c.x, 1.0f - c.y};
        white_->size = glm::vec2(kWhiteSize);
    }
    for (Loaded& picture : ReadPictures(root)) {
        const int w = picture.image.width, h = picture.image.height;
        // The padding counts too: a side of 2046 still passes, 2047 does not. This is what lets
        // the second Insert below go unchecked on a fresh page.
        if (w + kPadding > kPageSize || h + kPadding > kPageSize) {
            Log::Error("sprite {}: {}x{} is larger than an atlas page ({} pixels)", picture.name, w,
                       h, kPageSize);
            continue;
        }
        // Padding is reserved on one side per axis: a 100x50 picture asks for 102x52 and is copied
        // to the corner of that slot.
        std::optional<glm::ivec2> at = packers.back()->Insert(w + kPadding, h + kPadding);
        if (!at) {
            // Earlier pages are not tried again, so every later picture goes to the new page or
            // one after it.
            newPage();
            at = packers.back()->Insert(w + kPadding, h + kPadding);
        }
        Blit(picture.image, pages_.back()->MutablePixels(), *at);
        auto sprite = std::make_shared<Sprite>();
        sprite->name = picture.name;
        sprite->page = pages_.back();
        // Pages are kept top row first and reach the GPU bottom row first: v = 0 is the
        // page's last row, so a sprite's top edge has the higher v.
        const float s = 1.0f / float(kPageSize);
        // A 256x512 picture at (512, 1024) gets u from 0.25 to 0.375 and v from 0.25 to 0.5.
        sprite->uv = {at->x * s, 1.0f - (at->y + h) * s, (at->x + w) * s, 1.0f - at->y * s};
        sprite->size = {float(w), float(h)};
        sprite->border = ReadBorder(borders, picture.name);
        sprites_.push_back(std::move(sprite));
    }
    for (auto& page : pages_) page->MarkChanged();
    // Until here the sprites are in packing order, tallest first.
    std::sort(sprites_.begin(), sprites_.end(),
              [](const auto& a, const auto& b) { return a->name < b->name; });
}

std::shared_ptr<Sprite> SpriteAtlas::Find(const std::string& name) const {
    const auto it =
        std::lower_bound(sprites_.begin(), sprites_.end(), name,
                         [](const auto& s, const std::string& n) { return s->name < n; });
    // The search stops at the first name not less than the wanted one, which for an unknown name
    // is a different sprite or the end.
    return it != sprites_.end() && (*it)->name == name ? *it : nullptr;
}

SpriteAtlas& SpriteAtlas::Default() {
    // Built at the first call and kept until the program ends; pictures added to the folder later
    // are not read.
    static SpriteAtlas atlas(AssetPath("sprites"));
    return atlas;
}

// Default() is called when a sprite is requested, so installing the loader reads no files by
// itself.
void SpriteAtlas::InstallLoader() {
    Assets::SetLoader<Sprite>("sprite",
                              [](const std::string& name) { return Default().Find(name); });
}

}  // namespace engine
