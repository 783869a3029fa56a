#include "platform/render/render_frame.h"

namespace engine {

void RenderView::Clear() {
    items.clear();
    dynamicVertices.clear();
    dynamicDraws.clear();
}

void Overlay::AddQuad(const Texture* texture, glm::vec4 r, glm::vec4 uv, glm::vec4 color) {
    if (draws.empty() || draws.back().texture != texture)
        draws.push_back({texture, uint32_t(vertices.size()), 0});
    const ColorVertex a{{r.x, r.y, 0}, {uv.x, uv.y}, color};
    const ColorVertex b{{r.x + r.z, r.y, 0}, {uv.z, uv.y}, color};
    const ColorVertex c{{r.x + r.z, r.y + r.w, 0}, {uv.z, uv.w}, color};
    const ColorVertex d{{r.x, r.y + r.w, 0}, {uv.x, uv.w}, color};
    vertices.insert(vertices.end(), {a, b, c, a, c, d});
    draws.back().vertexCount += 6;
}

void Overlay::Clear() {
    vertices.clear();
    draws.clear();
}

}  // namespace engine
