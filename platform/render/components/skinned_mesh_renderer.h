#pragma once

#include <memory>
#include <vector>

#include "platform/engine/handle.h"
#include "platform/render/components/renderer.h"
#include "platform/render/model/model.h"

namespace engine {

/// Draws a skinned mesh posed by bone objects: each frame the bones' object-to-world matrices
/// times the skin's inverse bind matrices make the palette the GPU skins with, so moving,
/// animating or re-parenting a bone moves the mesh. Characters sharing mesh and material are
/// drawn together, however they are posed.
class SkinnedMeshRenderer : public Renderer {
  public:
    AssetRef<engine::Mesh> mesh;             ///< "models/Brute.gltf#meshes/0/primitives/0".
    AssetRef<ModelSkin> skin;                ///< "models/Brute.gltf#skins/0".
    std::vector<Handle<SceneObject>> bones;  ///< One object per joint, in the skin's order.

    /// The mesh drawn, or null when it could not be loaded.
    const std::shared_ptr<engine::Mesh>& SharedMesh() const { return mesh_; }
    /// The skin, or null when it could not be loaded.
    const std::shared_ptr<ModelSkin>& Skin() const { return skin_; }
    /// Reads `mesh`, `skin` and `bones` again (after changing them).
    void Rebind();
    /// This frame's bone matrices (as of the last visibility pass or ComputePalette).
    const std::vector<PaletteMatrix>& Palette() const { return palette_; }
    /// Recomputes the palette and bounds from the bones now.
    void ComputePalette();

    void Awake() override;
    static void Describe(TypeBuilder<SkinnedMeshRenderer>& t);

  protected:
    void UpdateBounds(glm::mat4& model, Aabb& worldBounds) override;
    void AppendTo(ViewContext& context) override;
    bool DrawsSkinned() const override { return true; }

  private:
    std::shared_ptr<engine::Mesh> mesh_;
    std::shared_ptr<ModelSkin> skin_;
    std::vector<PaletteMatrix> palette_;
    bool bound_ = false;  // mesh, skin and bones agree
};

/// The palette entry of a joint: its object-to-world matrix times its inverse bind matrix.
PaletteMatrix MakePaletteMatrix(const glm::mat4& jointToWorld, const glm::mat4& inverseBind);
/// Where a vertex lands under a palette, as the skinning shader puts it (the CPU reference).
glm::vec3 SkinPoint(const std::vector<PaletteMatrix>& palette, const SkinWeights& weights,
                    const glm::vec3& position);

}  // namespace engine
