/*
 * Collects screen-space triangles into runs and works out the order in which to draw them. Quads
 * are split into triangles, and triangles either extend the last run or open a new one stamped
 * with the current order key and clip. Runs point into one shared vertex list by index, so the two
 * lists must be emptied together.
 */
#include "platform/render/render_frame.h"

#include <algorithm>

namespace engine {

void RenderView::Clear() {
    items.clear();
    dynamicVertices.clear();
    dynamicDraws.clear();
    palettes.clear();
}

void Overlay::AddQuad(const Texture* texture, glm::vec4 r, glm::vec4 uv, glm::vec4 color) {
    const ColorVertex a{{r.x, r.y, 0}, {uv.x, uv.y}, color};
    const ColorVertex b{{r.x + r.z, r.y, 0}, {uv.z, uv.y}, color};
    const ColorVertex c{{r.x + r.z, r.y + r.w, 0}, {uv.z, uv.w}, color};
    const ColorVertex d{{r.x, r.y + r.w, 0}, {uv.x, uv.w}, color};
    const ColorVertex corners[6] = {a, b, c, a, c, d};
    AddTriangles(texture, corners, 6);
}

// Only the last run can grow, because a run's vertices must be contiguous: textures A, B, A make
// three runs. A new run takes its firstVertex from the list size before the corners are appended.
void Overlay::AddTriangles(const Texture* texture, const ColorVertex* corners, size_t count) {
    if (count == 0) return;
    const OverlayDraw* last = draws.empty() ? nullptr : &draws.back();
    if (!last || last->texture != texture || last->order != order_ || !(last->clip == clip_))
        draws.push_back({texture, uint32_t(vertices.size()), 0, order_, clip_});
    vertices.insert(vertices.end(), corners, corners + count);
    draws.back().vertexCount += uint32_t(count);
}

void Overlay::PushClip(glm::ivec4 rect) {
    // Saved even when it is disabled, so that each PushClip pairs with one PopClip.
    clipStack_.push_back(clip_);
    rect.z = std::max(rect.z, 0);
    rect.w = std::max(rect.w, 0);
    if (clip_.enabled) {
        // Inside the current clip: the overlap of the two rectangles.
        const glm::ivec2 lo = glm::max(glm::ivec2(rect), glm::ivec2(clip_.rect));
        // A rect of (50, 50, 100, 100) inside a clip of (0, 0, 100, 100) gives lo (50, 50), hi
        // (100, 100) and so (50, 50, 50, 50). Rectangles that do not meet give size 0 with the
        // clip still enabled, which OverlayDrawOrder leaves out.
        const glm::ivec2 hi =
            glm::min(glm::ivec2(rect.x + rect.z, rect.y + rect.w),
                     glm::ivec2(clip_.rect.x + clip_.rect.z, clip_.rect.y + clip_.rect.w));
        rect = {lo, glm::max(hi - lo, glm::ivec2(0))};
    }
    clip_ = {true, rect};
}

void Overlay::PopClip() {
    if (clipStack_.empty()) {
        clip_ = {};
        return;
    }
    clip_ = clipStack_.back();
    clipStack_.pop_back();
}

void Overlay::ResetClip() {
    clip_ = {};
    clipStack_.clear();
}

void Overlay::Clear() {
    vertices.clear();
    draws.clear();
    order_ = 0;
    ResetClip();
}

void OverlayDrawOrder(const Overlay& overlay, std::vector<uint32_t>& out) {
    out.clear();
    for (uint32_t i = 0; i < overlay.draws.size(); ++i) {
        const OverlayClip& c = overlay.draws[i].clip;
        if (!c.enabled || (c.rect.z > 0 && c.rect.w > 0)) out.push_back(i);
    }
    // The index breaks ties, so the order is stable without stable_sort's buffer.
    std::sort(out.begin(), out.end(), [&](uint32_t a, uint32_t b) {
        const int oa = overlay.draws[a].order, ob = overlay.draws[b].order;
        return oa != ob ? oa < ob : a < b;
    });
}

}  // namespace engine
