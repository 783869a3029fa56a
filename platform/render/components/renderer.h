#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/assets.h"
#include "platform/engine/type_builder.h"
#include "platform/render/camera_math.hpp"
#include "platform/render/material.h"
#include "platform/render/render_frame.h"

namespace engine {

class RenderService;

/// What a renderer needs to add itself to one camera's view.
struct ViewContext {
    RenderView& view;       ///< The view being filled.
    bool visible;           ///< This camera sees the renderer.
    glm::vec3 cameraRight;  ///< Camera axes, for camera-facing geometry.
    glm::vec3 cameraUp;     ///< Camera up axis.
};

/// Base of everything drawn in the world: mesh renderers, lines and particle systems. Keeps
/// the materials, the world bounds and whether any camera sees it; the object's components
/// get OnBecameVisible / OnBecameInvisible when that changes.
class Renderer : public Component {
  public:
    std::vector<AssetRef<engine::Material>> materials;  ///< Authored materials by asset name.
    bool castShadows = true;                            ///< Drawn into the shadow map.

    /// World-space bounds as of this frame's visibility pass.
    const Aabb& Bounds() const { return worldBounds_; }
    /// True while some camera sees it (updated each frame before drawing).
    bool IsVisible() const { return visible_; }

    /// The first shared material (changing it changes every renderer that shares it).
    const std::shared_ptr<engine::Material>& SharedMaterial() const;
    /// Replaces the first material.
    void SetSharedMaterial(std::shared_ptr<engine::Material> material);
    /// Every shared material.
    const std::vector<std::shared_ptr<engine::Material>>& SharedMaterials() const {
        return resolved_;
    }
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
    /// Material used when none is named.
    virtual std::shared_ptr<engine::Material> DefaultMaterial() const;
    /// Model matrix and world bounds for this frame.
    virtual void UpdateBounds(glm::mat4& model, Aabb& worldBounds) = 0;
    /// Adds this renderer's geometry to a camera's view.
    virtual void AppendTo(ViewContext& context) = 0;
    /// Draws every material magenta from now on (a content error was reported).
    void ShowContentError();
    /// 'TYPE on "path/of/object"', for messages.
    std::string Where(std::string_view type) const;

    glm::mat4 model_{1.0f};
    Aabb worldBounds_;

  private:
    friend class RenderService;
    void ResolveMaterials();

    std::vector<std::shared_ptr<engine::Material>> resolved_;
    bool ownsCopies_ = false;
    bool contentError_ = false;
    bool visible_ = false;
    bool fresh_ = false;  // bounds and mask are this frame's
    uint32_t cameraMask_ = 0;
    int listIndex_ = -1;
};

}  // namespace engine
