#pragma once

#include <string>

#include "platform/engine/type_builder.h"
#include "platform/render/render_item.h"
#include "platform/render/text/text_layout.hpp"

namespace engine {

/// Where text sits relative to its anchor point.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
void DescribeEnum(EnumBuilder<TextAnchor>& e);

/// A line (or lines) of text drawn over the 3D view, in screen space. CJK text comes from the
/// system's CJK font; icon code points (Font Awesome, e.g. "\uf005") from the icon font.
class ScreenText : public Component, public RenderItem {
  public:
    ScreenText() : RenderItem(kOverlay) {}
    std::string text;              ///< UTF-8 text; "\n" breaks lines.
    float fontSize = 32.0f;        ///< Em size in pixels.
    Color color;                   ///< Text colour.
    glm::vec2 anchor{0.5f, 0.5f};  ///< Point on the screen, 0..1 from the bottom-left.
    glm::vec2 offset{0.0f};        ///< Pixels added to the anchor point.
    TextAnchor alignment = TextAnchor::MiddleCenter;  ///< Which part of the text sits there.
    float lineSpacing = 1.0f;                         ///< Multiplies the line height.
    Color shadowColor{0.0f, 0.0f, 0.0f, 0.0f};        ///< Drop shadow colour (alpha 0: none).
    glm::vec2 shadowOffset{2.0f, -2.0f};              ///< Drop shadow offset in pixels.

    /// Adds the text to the frame's overlay for a screen of `screen` pixels.
    void Draw(TextDrawer& drawer, glm::vec2 screen, Overlay& overlay) const;

    void OnEnable() override;
    void OnDisable() override;
    static void Describe(TypeBuilder<ScreenText>& t);

  protected:
    void DrawOverlay(OverlayContext& context) override;
};

}  // namespace engine
