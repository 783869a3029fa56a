/*
 * Moves and grows axis-aligned boxes.
 */
#include "platform/render/bounds.h"

namespace engine {

Aabb TransformAabb(const Aabb& box, const glm::mat4& m) {
    // Arvo's method: the new half sizes are the absolute rotated-and-scaled half sizes.
    const glm::vec3 c = glm::vec3(m * glm::vec4(box.Center(), 1.0f));
    const glm::vec3 extents = box.Extents();
    glm::vec3 e(0.0f);
    // A 90 degree turn about z takes half sizes (1, 2, 3) to (2, 1, 3).
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) e[row] += glm::abs(m[col][row]) * extents[col];
    return {c - e, c + e};
}

// The current box counts as content: a default Aabb already holds the origin, so start from the
// first point instead.
void Encapsulate(Aabb& box, const glm::vec3& point) {
    box.min = glm::min(box.min, point);
    box.max = glm::max(box.max, point);
}

void Encapsulate(Aabb& box, const Aabb& other) {
    box.min = glm::min(box.min, other.min);
    box.max = glm::max(box.max, other.max);
}

}  // namespace engine
