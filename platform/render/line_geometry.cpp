#include "platform/render/line_geometry.h"

namespace engine {
namespace {

glm::vec3 SafeNormalize(const glm::vec3& v, const glm::vec3& fallback) {
    const float len = glm::length(v);
    return len > 1e-6f ? v / len : fallback;
}

}  // namespace

void AppendLineRibbon(const std::vector<glm::vec3>& points, const LineStyle& style,
                      const glm::vec3& eye, std::vector<ColorVertex>& out) {
    const size_t n = points.size();
    if (n < 2) return;
    const size_t count = style.loop ? n + 1 : n;  // a loop repeats the first point at the end
    auto point = [&](size_t i) { return points[i % n]; };

    // Length along the line, so widths, colours and u follow distance rather than point index.
    float total = 0.0f;
    for (size_t i = 1; i < count; ++i) total += glm::length(point(i) - point(i - 1));
    if (total <= 0.0f) total = 1.0f;

    glm::vec3 lastSide(1, 0, 0);
    float walked = 0.0f;
    ColorVertex prevLeft{}, prevRight{};
    for (size_t i = 0; i < count; ++i) {
        const glm::vec3 p = point(i);
        // The tangent averages both neighbouring segments so joints do not gap.
        const glm::vec3 before = i > 0 ? p - point(i - 1) : glm::vec3(0.0f);
        const glm::vec3 after = i + 1 < count ? point(i + 1) - p : glm::vec3(0.0f);
        const glm::vec3 tangent =
            SafeNormalize(SafeNormalize(before, {}) + SafeNormalize(after, {}), glm::vec3(0, 0, 1));
        const glm::vec3 side = SafeNormalize(glm::cross(tangent, eye - p), lastSide);
        lastSide = side;
        if (i > 0) walked += glm::length(before);
        const float t = walked / total;
        const float half = 0.5f * glm::mix(style.startWidth, style.endWidth, t);
        const glm::vec4 color = glm::mix(style.startColor, style.endColor, t);
        const ColorVertex left{p + side * half, {t, 1.0f}, color};
        const ColorVertex right{p - side * half, {t, 0.0f}, color};
        if (i > 0) out.insert(out.end(), {prevLeft, prevRight, right, prevLeft, right, left});
        prevLeft = left;
        prevRight = right;
    }
}

}  // namespace engine
