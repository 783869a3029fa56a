#pragma once

#include <glm/glm.hpp>

#include "platform/render/camera_math.hpp"

namespace engine {

/// The axis-aligned box around `box` moved by a transform matrix.
Aabb TransformAabb(const Aabb& box, const glm::mat4& matrix);
/// Grows the box to hold the point.
void Encapsulate(Aabb& box, const glm::vec3& point);
/// Grows the box to hold another box.
void Encapsulate(Aabb& box, const Aabb& other);

}  // namespace engine
