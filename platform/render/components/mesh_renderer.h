#pragma once

#include <memory>
#include <string>

#include "platform/render/components/renderer.h"
#include "platform/render/primitives.h"

namespace engine {

/// The authored shape of a mesh renderer: a procedural primitive by name with its sizes.
struct PrimitiveMesh {
    std::string primitive = "box";  ///< box, sphere, capsule, cylinder, cone, plane or quad.
    glm::vec3 size{1.0f};           ///< Box x, y, z; plane x and z; quad x and y.
    float radius = 0.5f;            ///< Sphere, capsule, cylinder and cone radius.
    float height = 2.0f;            ///< Capsule, cylinder and cone height.
    int segments = 24;              ///< Divisions around round shapes (3..128).

    static void Describe(TypeBuilder<PrimitiveMesh>& t);
};

/// Draws a mesh with its materials (one pass per material). Renderers with the same mesh and
/// material are drawn together in one instanced draw.
class MeshRenderer : public Renderer {
  public:
    PrimitiveMesh mesh;  ///< The authored shape.
    /// A model's mesh instead ("models/Crate.gltf#meshes/0/primitives/0"); empty: the shape.
    AssetRef<engine::Mesh> meshAsset;

    /// The mesh drawn.
    const std::shared_ptr<const engine::Mesh>& SharedMesh() const { return mesh_; }
    /// Draws another mesh.
    void SetSharedMesh(std::shared_ptr<const engine::Mesh> mesh);
    /// Rebuilds the mesh from `meshAsset` or the authored shape (after changing either).
    void RebuildMesh();

    void Awake() override;
    static void Describe(TypeBuilder<MeshRenderer>& t);

  protected:
    /// A mesh on a static object is still: the render service indexes it once.
    bool IsStill() const override;
    void UpdateBounds(glm::mat4& model, Aabb& worldBounds) override;
    void AppendTo(ViewContext& context) override;

  private:
    std::shared_ptr<const engine::Mesh> mesh_;
};

}  // namespace engine
