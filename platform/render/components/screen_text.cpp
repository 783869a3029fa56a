/*
 * Draws a block of text over the 3D view, placed relative to a point on the screen. While enabled
 * it is registered with the render service, and the overlay callback passes the text drawer,
 * screen size and overlay on to Draw, which can also be called directly.
 */
#include "platform/render/components/screen_text.h"

#include "platform/render/render_service.h"
#include "platform/render/text_drawer.h"

namespace engine {

void DescribeEnum(EnumBuilder<TextAnchor>& e) {
    e.Name("TextAnchor")
        .Value("UpperLeft", TextAnchor::UpperLeft)
        .Value("UpperCenter", TextAnchor::UpperCenter)
        .Value("UpperRight", TextAnchor::UpperRight)
        .Value("MiddleLeft", TextAnchor::MiddleLeft)
        .Value("MiddleCenter", TextAnchor::MiddleCenter)
        .Value("MiddleRight", TextAnchor::MiddleRight)
        .Value("LowerLeft", TextAnchor::LowerLeft)
        .Value("LowerCenter", TextAnchor::LowerCenter)
        .Value("LowerRight", TextAnchor::LowerRight);
}

void ScreenText::Describe(TypeBuilder<ScreenText>& t) {
    t.Name("ScreenText")
        .Field("text", &ScreenText::text)
        .Field("fontSize", &ScreenText::fontSize)
        .Field("color", &ScreenText::color)
        .Field("anchor", &ScreenText::anchor)
        .Field("offset", &ScreenText::offset)
        .Field("alignment", &ScreenText::alignment)
        .Field("lineSpacing", &ScreenText::lineSpacing)
        .Field("shadowColor", &ScreenText::shadowColor)
        .Field("shadowOffset", &ScreenText::shadowOffset);
}

void ScreenText::OnEnable() {
    RenderService::Of(GetWorld()).Add(this);
}
void ScreenText::OnDisable() {
    RenderService::Of(GetWorld()).Remove(this);
}

void ScreenText::DrawOverlay(OverlayContext& context) {
    // Without a text drawer in the context, nothing is drawn.
    if (context.text) Draw(*context.text, context.screen, context.overlay);
}

void ScreenText::Draw(TextDrawer& drawer, glm::vec2 screen, Overlay& overlay) const {
    if (text.empty()) return;
    TextStyle style;
    style.pixelSize = fontSize;
    style.lineSpacing = lineSpacing;
    // The enum runs row by row, three columns to a row, so the remainder gives the column and the
    // quotient the row. LowerCenter is 7: 7 % 3 = 1 (center) and 7 / 3 = 2 (lower). Reordering the
    // enum would break this.
    const int a = int(alignment);
    style.alignX = TextAlignX(a % 3);
    style.alignY = TextAlignY(a / 3);
    // On a 1920 by 1080 screen, anchor (0.5, 0.5) with offset (0, -20) gives (960, 520).
    const glm::vec2 at = anchor * screen + offset;
    // The shadow goes in before the text so that the text lies over it. Both use the same style
    // apart from colour.
    if (shadowColor.a > 0.0f) {
        style.color = shadowColor.ToVec4();
        drawer.DrawAt(text, style, at + shadowOffset, overlay);
    }
    style.color = color.ToVec4();
    drawer.DrawAt(text, style, at, overlay);
}

}  // namespace engine
