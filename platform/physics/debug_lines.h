#pragma once
// Lines of the debug view (colliders, contacts, the navmesh), kept as plain points.

#include "platform/engine/math.h"

#include <vector>

namespace engine {

/// The gizmo lines of the physics debug view, as pairs of world points with a colour each.
struct DebugLines {
    std::vector<glm::vec3> points;  ///< two per line
    std::vector<Color> colors;      ///< one per line
    void Add(const glm::vec3& a, const glm::vec3& b, const Color& c) {
        points.push_back(a);
        points.push_back(b);
        colors.push_back(c);
    }
    void Clear() {
        points.clear();
        colors.clear();
    }
};

}  // namespace engine
