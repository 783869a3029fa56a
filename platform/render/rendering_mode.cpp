/*
 * Turns a material's blending preset into concrete state through one constant table. A mode's
 * integer value indexes both the settings rows and the names, so the enum, kTable and kModeNames
 * must keep the same order. Applying a mode copies its row onto the material, while parsing and
 * naming go through the name list.
 */
#include "platform/render/rendering_mode.h"

namespace engine {
namespace {

constexpr std::string_view kAlphaTest = "_ALPHATEST_ON";
constexpr std::string_view kAlphaBlend = "_ALPHABLEND_ON";
constexpr std::string_view kAlphaPremultiply = "_ALPHAPREMULTIPLY_ON";
constexpr std::string_view kModeNames[] = {"Opaque", "Cutout", "Fade", "Transparent"};

constexpr RenderingModeSettings kTable[] = {
    {BlendFactor::One,
     BlendFactor::Zero,
     true,
     {},
     {kAlphaTest, kAlphaBlend, kAlphaPremultiply},
     -1},
    {BlendFactor::One,
     BlendFactor::Zero,
     true,
     kAlphaTest,
     {kAlphaBlend, kAlphaPremultiply, {}},
     kAlphaTestQueue},
    {BlendFactor::SrcAlpha,
     BlendFactor::OneMinusSrcAlpha,
     false,
     kAlphaBlend,
     {kAlphaTest, kAlphaPremultiply, {}},
     kTransparentQueue},
    {BlendFactor::One,
     BlendFactor::OneMinusSrcAlpha,
     false,
     kAlphaPremultiply,
     {kAlphaTest, kAlphaBlend, {}},
     kTransparentQueue},
};

}  // namespace

const RenderingModeSettings& RenderingModeTable(RenderingMode mode) {
    return kTable[int(mode)];
}

void ApplyRenderingMode(Material& material, RenderingMode mode) {
    const RenderingModeSettings& row = RenderingModeTable(mode);
    material.SetBlend(row.srcBlend, row.dstBlend);
    material.SetDepthWrite(row.depthWrite);
    // Each row turns off the alpha keywords it does not use, so going from Fade to Cutout leaves
    // only _ALPHATEST_ON of the three. Empty entries merely pad the array.
    for (std::string_view off : row.keywordsOff)
        if (!off.empty()) material.DisableKeyword(off);
    if (!row.keywordOn.empty()) material.EnableKeyword(row.keywordOn);
    material.SetRenderQueue(row.renderQueue);
}

std::optional<RenderingMode> ParseRenderingMode(std::string_view name) {
    // A single character matches by digit: "2" gives Fade, while "4" or "fade" gives nullopt.
    for (int i = 0; i < 4; ++i)
        if (name == kModeNames[i] || (name.size() == 1 && name[0] == char('0' + i)))
            return RenderingMode(i);
    return std::nullopt;
}

std::string_view RenderingModeName(RenderingMode mode) {
    return kModeNames[int(mode)];
}

}  // namespace engine
