#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/type_precision.hpp>

#include "platform/render/bounds.h"

namespace engine {

/// One corner of a triangle: position, normal and texture coordinate.
struct Vertex {
    glm::vec3 position{0.0f};            ///< Object-space position.
    glm::vec3 normal{0.0f, 1.0f, 0.0f};  ///< Object-space unit normal.
    glm::vec2 uv{0.0f};  ///< Texture coordinate, (0, 0) at the bottom left of the texture.
};

/// Which bones move a vertex of a skinned mesh, and how much each.
struct SkinWeights {
    glm::u16vec4 joints{0};            ///< Indices into the skin's joint list.
    glm::vec4 weights{1.0f, 0, 0, 0};  ///< Matching weights, summing to 1.
};

/// Most joints one skin may have (the shaders index a palette of this many matrices).
inline constexpr int kMaxSkinJoints = 128;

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

    /// Per-vertex colours multiplying the material (empty: white).
    const std::vector<glm::vec4>& Colors() const { return colors_; }
    /// Sets the vertex colours (one per vertex, or none); before the mesh is first drawn.
    void SetColors(std::vector<glm::vec4> colors);
    /// Per-vertex joints and weights (empty for rigid meshes).
    const std::vector<SkinWeights>& Skin() const { return skin_; }
    /// Sets the skin weights (one per vertex, or none); before the mesh is first drawn.
    void SetSkin(std::vector<SkinWeights> skin);
    /// Highest joint index with weight (-1 for rigid meshes).
    int MaxJoint() const { return maxJoint_; }
    /// True when the mesh is drawn by a bone palette (it has skin weights).
    bool IsSkinned() const { return !skin_.empty(); }

  private:
    uint64_t id_;
    std::string name_;
    std::vector<Vertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<glm::vec4> colors_;
    std::vector<SkinWeights> skin_;
    int maxJoint_ = -1;
    Aabb bounds_;
};

/// Next value of the process-wide counter that gives meshes, textures and materials their ids.
uint64_t NextRenderResourceId();

}  // namespace engine
