#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/components/screen_text.h"
#include "platform/render/text/text_layout.hpp"
#include "platform/ui/graphic.h"

namespace engine::ui {

/// An outline or drop shadow behind a text.
enum class TextEffect { None, Outline, Shadow };
void DescribeEnum(EnumBuilder<TextEffect>& e);

/// Text in a widget's rect: CJK text from the system's CJK font, icon code points (Font
/// Awesome, "\uf005") from the icon font. Laid out again only when its content, size, rect,
/// flow or the glyph atlas change; otherwise each frame only maps the kept glyphs.
class Text : public Graphic {
  public:
    std::string text;                              ///< UTF-8; "\n" breaks lines.
    float fontSize = 24.0f;                        ///< Em size in units.
    TextAnchor alignment = TextAnchor::UpperLeft;  ///< Placement in the rect.
    bool wrap = true;                              ///< Break lines at the rect's width.
    bool bestFit = false;                          ///< Shrink (down to minSize) to fit.
    float minSize = 10.0f;                         ///< Best fit's smallest size.
    float maxSize = 40.0f;                         ///< Best fit's largest size.
    float lineSpacing = 1.0f;                      ///< Multiplies the line height.
    TextEffect effect = TextEffect::None;          ///< Outline or shadow.
    Color effectColor{0.0f, 0.0f, 0.0f, 0.5f};     ///< Its colour.
    glm::vec2 effectDistance{1.0f, -1.0f};         ///< Its offset in units.

    /// Sets the text (no layout when unchanged).
    void SetText(std::string_view value);
    /// How many times the text was laid out (benchmarks and tests watch it).
    std::uint32_t LayoutCount() const { return layouts_; }
    /// The size the laid-out lines take, in units.
    glm::vec2 PreferredSize() const { return extent_ / glm::max(cachedPpu_, 1e-6f); }
    /// The em size used by the last layout (best fit may shrink it).
    float UsedFontSize() const { return usedSize_; }

    const Texture* MainTexture() const override { return atlasTexture_; }
    void Populate(UiMesh& mesh, const RectTransform& rt, const DrawState& state) override;
    static void Describe(TypeBuilder<Text>& t);

  private:
    bool NeedsLayout(const RectTransform& rt, float ppu, std::uint32_t generation) const;
    void LayOut(GlyphAtlas& atlas, const RectTransform& rt, float ppu);
    TextStyle StyleAt(float size, float ppu) const;
    void AddGlyphs(UiMesh& mesh, TextDrawer& drawer, const RectTransform& rt, glm::vec2 offset,
                   glm::vec4 tinted) const;

    std::vector<TextQuad> quads_;  // pixels of the layout frame: (0, 0) is the rect's corner;
                                   // grouped by atlas page
    std::string cachedText_;
    float cachedSize_ = -1.0f, cachedPpu_ = 1.0f, usedSize_ = 0.0f;
    glm::vec2 cachedRect_{-1.0f};
    TextAnchor cachedAlign_ = TextAnchor::UpperLeft;
    bool cachedWrap_ = false, cachedBestFit_ = false;
    float cachedMin_ = 0.0f, cachedMax_ = 0.0f, cachedSpacing_ = 0.0f;
    std::uint32_t cachedGeneration_ = ~0u;
    glm::vec2 extent_{0.0f};
    const Texture* atlasTexture_ = nullptr;
    std::uint32_t layouts_ = 0;
};

}  // namespace engine::ui
