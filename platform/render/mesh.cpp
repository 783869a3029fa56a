/*
 * Computes a mesh's bounds at construction and keeps optional colours and skin weights matched to
 * its vertex count. The id counter also serves materials, so ids do not repeat between the two.
 */
#include "platform/render/mesh.h"

#include <algorithm>
#include <atomic>

namespace engine {

uint64_t NextRenderResourceId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

Mesh::Mesh(std::string name, std::vector<Vertex> vertices, std::vector<uint32_t> indices)
    : id_(NextRenderResourceId()),
      name_(std::move(name)),
      vertices_(std::move(vertices)),
      indices_(std::move(indices)) {
    // With no first position to start from, bounds_ keeps its default.
    if (vertices_.empty()) return;
    glm::vec3 lo = vertices_[0].position, hi = lo;
    for (const Vertex& v : vertices_) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    bounds_ = {lo, hi};
}

void Mesh::SetColors(std::vector<glm::vec4> colors) {
    if (colors.size() == vertices_.size() || colors.empty()) colors_ = std::move(colors);
}

void Mesh::SetSkin(std::vector<SkinWeights> skin) {
    // A list of the wrong length leaves the old skin in place; an empty one clears it, and
    // maxJoint_ ends at -1.
    if (skin.size() != vertices_.size() && !skin.empty()) return;
    skin_ = std::move(skin);
    maxJoint_ = -1;
    // Joints without weight are ignored: joints 3 and 9 weighted 1 and 0 give 3.
    for (const SkinWeights& w : skin_)
        for (int k = 0; k < 4; ++k)
            if (w.weights[k] > 0.0f) maxJoint_ = std::max(maxJoint_, int(w.joints[k]));
}

}  // namespace engine
