#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/render/render_frame.h"

namespace engine {

/// How a line looks: widths and colours at its two ends, blended along its length.
struct LineStyle {
    float startWidth = 0.1f;     ///< Width at the first point.
    float endWidth = 0.1f;       ///< Width at the last point.
    glm::vec4 startColor{1.0f};  ///< Colour at the first point.
    glm::vec4 endColor{1.0f};    ///< Colour at the last point.
    bool loop = false;           ///< Joins the last point back to the first.
};

/// Appends a ribbon through world-space points that turns its flat side to the eye, as two
/// triangles per segment; fewer than two points add nothing.
void AppendLineRibbon(const std::vector<glm::vec3>& points, const LineStyle& style,
                      const glm::vec3& eye, std::vector<ColorVertex>& out);

}  // namespace engine
