#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/texture.h"

namespace engine {

/// A picture inside a sprite atlas page: what UI images draw.
class Sprite {
  public:
    std::string name;                      ///< Its name ("Sprites/Crime_1", "UI/Button").
    std::shared_ptr<Texture> page;         ///< The atlas page holding it.
    glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};  ///< u0, v0 (bottom-left), u1, v1 (top-right).
    glm::vec2 size{0.0f};                  ///< Its own size in pixels.
    glm::vec4 border{0.0f};                ///< 9-slice borders in pixels: left, bottom, right, top.
};

/// Every PNG under a folder packed into RGBA pages once, at load. Each page keeps a white
/// block, so images with no sprite batch with sprite images of that page.
class SpriteAtlas {
  public:
    static constexpr int kPageSize = 2048;  ///< Page width and height in pixels.

    /// Reads every PNG below `folder` (names are paths below it without ".png") and the
    /// optional "borders.json" there ({"UI/Frame": [left, bottom, right, top]}). A picture
    /// that cannot be read, or is larger than a page, is logged and left out.
    explicit SpriteAtlas(const std::string& folder);
    /// The sprite with this name, or null.
    std::shared_ptr<Sprite> Find(const std::string& name) const;
    /// The white block of the first page (colour-only images).
    const Sprite& White() const { return *white_; }
    /// Pages made.
    const std::vector<std::shared_ptr<Texture>>& Pages() const { return pages_; }
    /// Number of sprites.
    size_t Count() const { return sprites_.size(); }

    /// The atlas of the asset folder's "sprites", built on first use.
    static SpriteAtlas& Default();
    /// Installs the sprite loader (names resolve against Default()).
    static void InstallLoader();

  private:
    std::vector<std::shared_ptr<Texture>> pages_;
    std::vector<std::shared_ptr<Sprite>> sprites_;  // sorted by name
    std::shared_ptr<Sprite> white_;
};

}  // namespace engine
