#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/render/mesh.h"

namespace engine {

/// The procedural shapes a mesh renderer can name.
enum class PrimitiveType { Box, Sphere, Capsule, Cylinder, Cone, Plane, Quad };

/// A procedural shape and its dimensions; which fields count depends on the type.
struct PrimitiveShape {
    PrimitiveType type = PrimitiveType::Box;  ///< Which shape.
    glm::vec3 size{1.0f};  ///< Box: x, y, z. Plane: x and z (faces +y). Quad: x and y (faces -z).
    float radius = 0.5f;   ///< Sphere, capsule, cylinder and cone radius.
    float height = 2.0f;   ///< Capsule (total, caps included), cylinder and cone height along y.
    int segments = 24;     ///< Divisions around round shapes (3..128).
};

/// Parses a primitive's JSON name ("box", "sphere", ...), case-insensitive.
std::optional<PrimitiveType> ParsePrimitiveType(std::string_view name);
/// The JSON name of a primitive type.
std::string_view PrimitiveTypeName(PrimitiveType type);
/// "box, sphere, capsule, cylinder, cone, plane, quad", for error messages.
std::string_view PrimitiveTypeNames();
/// Checks the dimensions; returns an empty string when fine, else what is wrong.
std::string ValidatePrimitive(const PrimitiveShape& shape);
/// Builds the mesh; equal shapes return the same shared mesh so they can be drawn instanced.
/// Dimensions are clamped to small positive values and segments to 3..128.
std::shared_ptr<const Mesh> BuildPrimitive(const PrimitiveShape& shape);

}  // namespace engine
