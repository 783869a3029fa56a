#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/assets.h"
#include "platform/engine/type_builder.h"
#include "platform/render/camera_math.hpp"
#include "platform/render/material.h"
#include "platform/render/render_frame.h"
#include "platform/render/render_item.h"

namespace engine {

/// Base of the components drawn in the world: mesh renderers, lines, particle systems (and
/// skinned meshes). A world render item on its object's layer that keeps the materials and the
/// world bounds; the object's components get OnBecameVisible / OnBecameInvisible when some
/// camera starts or stops seeing it.
class Renderer : public Component, public RenderItem {
  public:
    std::vector<AssetRef<engine::Material>> materials;  ///< Authored materials by asset name.
    bool castShadows = true;                            ///< Drawn into the shadow map.

    /// World-space bounds as of this frame's visibility pass.
    const Aabb& Bounds() const { return worldBounds_; }

    /// The first shared material (changing it changes every renderer that shares it).
    const std::shared_ptr<engine::Material>& SharedMaterial() const;
    /// Replaces the first material.
    void SetSharedMaterial(std::shared_ptr<engine::Material> material);
    /// Every shared material.
    const std::vector<std::shared_ptr<engine::Material>>& SharedMaterials() const;
    /// Replaces every material.
    void SetSharedMaterials(std::vector<std::shared_ptr<engine::Material>> materials);
    /// The first material as this renderer's own copy (made on first call), safe to change.
    std::shared_ptr<engine::Material> Material();
    /// Every material as this renderer's own copies (made on first call).
    const std::vector<std::shared_ptr<engine::Material>>& Materials();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    /// Describes the shared fields for subclasses.
    template <class D>
    static void Describe(TypeBuilder<D>& t) {
        t.Field("materials", &D::materials).Field("castShadows", &D::castShadows);
    }

  protected:
    /// A renderer playing these roles (kWorld, plus e.g. kSimulate for particles).
    explicit Renderer(std::uint8_t roles = kWorld) : RenderItem(roles) {}
    /// Material used when none is named.
    virtual std::shared_ptr<engine::Material> DefaultMaterial() const;
    /// Model matrix and world bounds for this frame.
    virtual void UpdateBounds(glm::mat4& model, Aabb& worldBounds) = 0;
    /// Adds this renderer's geometry to a camera's view.
    void AppendTo(ViewContext& context) override = 0;
    int CullingLayer() const final;
    Aabb UpdateWorldBounds() final;
    void OnVisibilityChanged(bool visible) final;
    /// True when its meshes are drawn by bone palettes (for compiling shaders ahead).
    virtual bool DrawsSkinned() const { return false; }
    void Prewarm(RenderBackend& backend) const final;
    /// Adds `mesh` at this frame's model matrix and bounds, once per material (casting one
    /// shadow however many passes); `palette` is the first bone matrix of a skinned mesh.
    void AppendMeshDraws(ViewContext& context, const engine::Mesh& mesh,
                         int32_t palette = -1) const;
    /// Draws every material magenta from now on (a content error was reported).
    void ShowContentError();
    /// 'TYPE on "path/of/object"', for messages.
    std::string Where(std::string_view type) const;

    glm::mat4 model_{1.0f};
    Aabb worldBounds_;

  private:
    void ResolveMaterials();
    /// Resolves the authored materials if nothing has yet (before waking).
    void EnsureResolved();

    std::vector<std::shared_ptr<engine::Material>> resolved_;
    bool ownsCopies_ = false;
    bool setInCode_ = false;  ///< Materials were given in code: waking keeps them.
    bool contentError_ = false;
};

}  // namespace engine
