#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/type_builder.h"
#include "platform/physics/physics_types.h"
#include "platform/render/rendering_mode.h"

/// An occlusion fader on the camera: every frame it casts a ray from the hero to the camera
/// and draws what it hits (but objects named "Plane" or "Cube") see-through at alpha 0.4;
/// what the ray no longer hits gets its own materials back, colour and all. Occluders that
/// were destroyed meanwhile are skipped.
class CollisionHandling : public engine::Component {
  public:
    using RenderingMode = engine::RenderingMode;

    /// The hero (GameManager.Player when not set).
    engine::Handle<engine::SceneObject> player_Transform;
    /// Height above the hero's feet where the ray starts (0: the hero's position).
    float rayHeight = 0;

    /// Switches a material's blending to a mode of the rendering-mode table.
    static void SetMaterialRenderingMode(engine::Material& material, RenderingMode mode);
    /// This frame's occluders.
    const std::vector<engine::Handle<engine::SceneObject>>& Occluders() const {
        return collideredObjects;
    }

    void LateUpdate() override;
    void OnDisable() override;
    static void Describe(engine::TypeBuilder<CollisionHandling>& t);

  private:
    bool IsOccluder(const engine::SceneObject& object) const;

    std::vector<engine::Handle<engine::SceneObject>> collideredObjects;
    std::vector<engine::Handle<engine::SceneObject>> bufferOfCollideredObjects;
    std::vector<engine::RaycastHit> hits_;
};
