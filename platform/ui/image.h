#pragma once

#include <memory>
#include <string>

#include "platform/engine/assets.h"
#include "platform/ui/fill_geometry.h"
#include "platform/ui/graphic.h"
#include "platform/ui/sprite.h"

namespace engine::ui {

/// How an image fills its rect.
enum class ImageType { Simple, Sliced, Filled };
void DescribeEnum(EnumBuilder<ImageType>& e);
void DescribeEnum(EnumBuilder<FillMethod>& e);

/// A sprite (or a plain colour) stretched over the rect, cut in nine by the sprite's borders,
/// or partly shown by a fill amount (bars grow horizontally or vertically, cool-downs sweep
/// radially).
class Image : public Graphic {
  public:
    AssetRef<Sprite> sprite;                         ///< The sprite by name; none: plain colour.
    ImageType type = ImageType::Simple;              ///< Stretch, 9-slice or fill.
    FillMethod fillMethod = FillMethod::Horizontal;  ///< Filled images: how the fill grows.
    int fillOrigin = 0;  ///< Left/bottom 0, right/top 1; radial: bottom 0 right 1 top 2 left 3.
    bool fillClockwise = true;  ///< Radial fills: the sweep's turn.
    float fillAmount = 1.0f;    ///< Filled images: 0 nothing .. 1 all.

    /// Shows another sprite (null: plain colour).
    void SetSprite(std::shared_ptr<Sprite> s);
    /// The sprite shown, or null.
    const std::shared_ptr<Sprite>& CurrentSprite();
    /// Sizes the rect to the sprite's own size.
    void SetNativeSize();

    void Awake() override;
    const Texture* MainTexture() const override;
    void Populate(UiMesh& mesh, const RectTransform& rt, const DrawState& state) override;
    static void Describe(TypeBuilder<Image>& t);

  private:
    void Resolve();
    void PopulateSliced(UiMesh& mesh, const UiRect& r, const UiMatrix& m, glm::vec4 c) const;
    std::shared_ptr<Sprite> resolved_;
    std::string resolvedName_;
};

/// A texture shown as is: a render texture by name, as a second camera draws a model.
class RawImage : public Graphic {
  public:
    std::string texture;                       ///< Render texture name (see Camera).
    glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};  ///< x, y, width, height of the part shown.

    /// Shows this texture instead of the named one.
    void SetTexture(std::shared_ptr<Texture> t) { override_ = std::move(t); }
    const Texture* MainTexture() const override { return shown_.get(); }
    void Populate(UiMesh& mesh, const RectTransform& rt, const DrawState& state) override;
    static void Describe(TypeBuilder<RawImage>& t);

  private:
    std::shared_ptr<Texture> override_;
    std::shared_ptr<Texture> shown_;
};

}  // namespace engine::ui
