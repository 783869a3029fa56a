#pragma once

#include <glm/glm.hpp>

namespace engine {

/// An axis-aligned box given by centre and half extents.
struct Bounds {
    glm::vec3 center{0.0f};   ///< Middle of the box.
    glm::vec3 extents{0.0f};  ///< Half the size along each axis.

    /// Smallest corner.
    glm::vec3 Min() const { return center - extents; }
    /// Largest corner.
    glm::vec3 Max() const { return center + extents; }
    /// Full size along each axis.
    glm::vec3 Size() const { return extents * 2.0f; }
    /// Box spanning two corners.
    static Bounds FromMinMax(const glm::vec3& min, const glm::vec3& max);
    /// Grows the box to hold the point.
    void Encapsulate(const glm::vec3& point);
    /// Grows the box to hold another box.
    void Encapsulate(const Bounds& other);
    /// The axis-aligned box around this box moved by a transform matrix.
    Bounds Transformed(const glm::mat4& matrix) const;
};

}  // namespace engine
