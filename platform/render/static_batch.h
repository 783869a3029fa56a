#pragma once
// Static batching: still geometry that shares a material is merged, square chunk by square
// chunk, into one mesh per (material, chunk), drawn by one renderer. A scene of thousands of
// still meshes then costs a few draws per chunk in view, and culling tests chunks, not meshes.

#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace engine {

class MeshRenderer;
class SceneObject;

/// Collects still geometry in world space and builds the merged renderers.
class StaticBatcher {
  public:
    /// Merges geometry whose centre falls in the same `chunkSize` square (x, z) of the world.
    explicit StaticBatcher(float chunkSize);

    /// Merges geometry with this material in squares of `chunkSize` instead: many small
    /// meshes (street furniture) draw fewer triangles out of view in smaller chunks.
    void SetChunkSize(const Material& material, float chunkSize);
    /// Adds a mesh placed by `model` with a material.
    void Add(const Mesh& mesh, const glm::mat4& model, const std::shared_ptr<Material>& material,
             bool castShadows = true);
    /// Adds every enabled mesh renderer on an active static object at or below `root` and
    /// disables it (the batch draws it from now on); returns how many it took.
    int AddStaticRenderers(SceneObject& root);
    /// Creates one static object with a mesh renderer per batch under `parent` (named
    /// "Batch MATERIAL x,z") and empties the batcher; returns how many it made. The renderers
    /// that AddStaticRenderers took go into the world's BatchLift, which can lift one out.
    int Build(SceneObject& parent);

    /// Batches collected so far.
    size_t BatchCount() const { return batches_.size(); }

  private:
    struct Batch {
        std::shared_ptr<Material> material;
        std::vector<Vertex> vertices;
        std::vector<uint32_t> indices;
    };
    // Material id, shadow flag and chunk: a stable order, so the same scene builds the same
    // objects in the same order.
    using Key = std::tuple<uint64_t, bool, int, int>;

    // Where in which batch each renderer that AddStaticRenderers took went.
    struct Taken {
        MeshRenderer* renderer;
        std::vector<std::tuple<Key, uint32_t, uint32_t>> pieces;  // batch, first, count
    };
    // Adds the mesh; returns its batch and the range of its indices there.
    std::tuple<Key, uint32_t, uint32_t> Place(const Mesh& mesh, const glm::mat4& model,
                                              const std::shared_ptr<Material>& material,
                                              bool castShadows);

    float chunk_;
    std::vector<Taken> taken_;
    std::map<uint64_t, float> chunkOf_;  // material id -> its own chunk size
    std::map<Key, Batch> batches_;
};

}  // namespace engine
