#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/bounds.h"

namespace engine {

/// One corner of a triangle: position, normal and texture coordinate.
struct Vertex {
    glm::vec3 position{0.0f};            ///< Object-space position.
    glm::vec3 normal{0.0f, 1.0f, 0.0f};  ///< Object-space unit normal.
    glm::vec2 uv{0.0f};  ///< Texture coordinate, (0, 0) at the bottom left of the texture.
};

/// Triangle geometry kept on the CPU; back ends upload it on first use.
class Mesh {
  public:
    /// Builds a mesh; triangles are counter-clockwise seen from their front.
    Mesh(std::string name, std::vector<Vertex> vertices, std::vector<uint32_t> indices);

    /// Unique, never reused id (GPU caches key on it).
    uint64_t Id() const { return id_; }
    /// Name for messages, e.g. "box 1x1x1".
    const std::string& Name() const { return name_; }
    /// The vertices.
    const std::vector<Vertex>& Vertices() const { return vertices_; }
    /// Three indices per triangle.
    const std::vector<uint32_t>& Indices() const { return indices_; }
    /// Object-space bounds of all vertices.
    const Aabb& LocalBounds() const { return bounds_; }

  private:
    uint64_t id_;
    std::string name_;
    std::vector<Vertex> vertices_;
    std::vector<uint32_t> indices_;
    Aabb bounds_;
};

/// Next value of the process-wide counter that gives meshes, textures and materials their ids.
uint64_t NextRenderResourceId();

}  // namespace engine
