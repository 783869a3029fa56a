#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "platform/render/material.h"

namespace engine {

/// A material's blending preset, switchable at run time.
enum class RenderingMode { Opaque = 0, Cutout = 1, Fade = 2, Transparent = 3 };

/// One row of the rendering-mode table: what switching a material to that mode sets.
struct RenderingModeSettings {
    BlendFactor srcBlend;                         ///< Source blend factor.
    BlendFactor dstBlend;                         ///< Destination blend factor.
    bool depthWrite;                              ///< Whether the depth buffer is written.
    std::string_view keywordOn;                   ///< Keyword switched on (empty for none).
    std::array<std::string_view, 3> keywordsOff;  ///< Keywords switched off (empty entries unused).
    int renderQueue;                              ///< Draw queue, -1 for the material's default.
};

/// The settings row of a mode.
const RenderingModeSettings& RenderingModeTable(RenderingMode mode);
/// Switches a material's blend factors, depth write, keywords and queue to the mode's row.
void ApplyRenderingMode(Material& material, RenderingMode mode);
/// Parses "Opaque", "Cutout", "Fade" or "Transparent" (or their numbers "0".."3").
std::optional<RenderingMode> ParseRenderingMode(std::string_view name);
/// The name of a mode.
std::string_view RenderingModeName(RenderingMode mode);

}  // namespace engine
