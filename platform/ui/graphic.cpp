/*
 * Turns widget shapes into screen-space triangles, three vertices each with no sharing, and works
 * out the colour they are drawn in.
 */
#include "platform/ui/graphic.h"

namespace engine::ui {

void UiMesh::AddQuad(const UiMatrix& m, const UiRect& r, glm::vec4 uv, glm::vec4 color) {
    auto at = [&m](float x, float y) {
        return glm::vec3(glm::vec2(m * glm::vec3(x, y, 1.0f)), 0.0f);
    };
    const glm::vec2 hi = r.Max();
    const ColorVertex a{at(r.min.x, r.min.y), {uv.x, uv.y}, color};
    const ColorVertex b{at(hi.x, r.min.y), {uv.z, uv.y}, color};
    const ColorVertex c{at(hi.x, hi.y), {uv.z, uv.w}, color};
    const ColorVertex d{at(r.min.x, hi.y), {uv.x, uv.w}, color};
    // Two triangles that share the diagonal from bottom-left to top-right.
    vertices.insert(vertices.end(), {a, b, c, a, c, d});
}

void UiMesh::AddFan(const UiMatrix& m, const glm::vec2* points, const glm::vec2* uvs, size_t count,
                    glm::vec4 color) {
    auto vertex = [&](size_t i) {
        return ColorVertex{glm::vec3(glm::vec2(m * glm::vec3(points[i], 1.0f)), 0.0f), uvs[i],
                           color};
    };
    // Gives count - 2 triangles, so 4 points make 2; fewer than 3 points add nothing.
    for (size_t i = 2; i < count; ++i)
        vertices.insert(vertices.end(), {vertex(0), vertex(i - 1), vertex(i)});
}

glm::vec4 Graphic::DrawColor(const DrawState& state) const {
    glm::vec4 c = color.ToVec4() * tint_;
    // Inherited opacity scales alpha only; the colour channels are not premultiplied.
    c.a *= state.alpha;
    return c;
}

}  // namespace engine::ui
