#pragma once

// The one way anything reaches the screen. Renderers, lights, particle systems, screen text,
// UI widgets and skinned meshes are all RenderItems: each says at construction which roles it
// plays, registers with RenderService::Add while enabled and Remove when disabled, and the
// service calls the hooks of its roles every frame. A new kind of drawable needs no change to
// the service.

#include <cstdint>

#include <glm/glm.hpp>

#include "platform/render/bounds.h"
#include "platform/render/render_frame.h"

namespace engine {

class TextDrawer;
class RenderService;
class RenderBackend;

/// What a world item needs to add itself to one camera's view.
struct ViewContext {
    RenderView& view;       ///< The view being filled.
    bool visible;           ///< This camera sees the item.
    glm::vec3 cameraRight;  ///< Camera axes, for camera-facing geometry.
    glm::vec3 cameraUp;     ///< Camera up axis.
};

/// What an overlay item needs to draw itself over every camera.
struct OverlayContext {
    Overlay& overlay;  ///< Screen-space drawing of this frame (order and clip set per draw).
    TextDrawer* text;  ///< Lays out text; null when the run has no fonts.
    glm::vec2 screen;  ///< Screen size in pixels.
};

/// A component that is no render item itself but makes some (a model instance): it names the
/// shader variants they will draw with, so a template holding it gets them built as it loads.
class ShaderUser {
  public:
    virtual ~ShaderUser() = default;
    /// Gets those variants ready on `backend`.
    virtual void PrewarmShaders(RenderBackend& backend) const = 0;
};

/// Something the render service draws or draws with. Roles are fixed at construction; the
/// service calls only the hooks of the roles an item has.
class RenderItem {
  public:
    /// The roles, as bits of a set.
    enum Role : std::uint8_t {
        kWorld = 1,        ///< Culled by its bounds, adds draws to the views that see it.
        kOverlay = 2,      ///< Draws into the screen overlay after every camera.
        kSimulate = 4,     ///< Advanced once a frame, before culling (particles, skinning).
        kLight = 8,        ///< May provide the scene's directional light.
        kEnvironment = 16  ///< Provides ambient light and fog.
    };

    explicit RenderItem(std::uint8_t roles) : roles_(roles) {}
    /// Leaves the service it is registered with, so a forgotten Remove cannot leave it
    /// drawing from freed memory.
    virtual ~RenderItem();
    RenderItem(const RenderItem&) = delete;
    RenderItem& operator=(const RenderItem&) = delete;

    /// The roles this item plays.
    std::uint8_t Roles() const { return roles_; }
    /// True while registered with a render service.
    bool Registered() const { return service_ != nullptr; }
    /// World items: true while some camera sees it (as of this frame's culling).
    bool IsVisible() const { return visible_; }
    /// World items: the bounds of this frame's culling pass.
    const Aabb& CulledBounds() const { return bounds_; }

  protected:
    /// Gets the shader variants it draws with ready on `backend` (as it registers, when the
    /// back end changes, and on templates' originals as they load), so that its first draw
    /// does not stall on a compile.
    virtual void Prewarm(RenderBackend& /*backend*/) const {}

    // --- kWorld ---
    /// True for an item that never moves or changes shape (a mesh on a static object). The
    /// service then keeps it in a spatial index from its bounds in its first frame and culls
    /// it only when a camera or shadow box comes near; to move one, unregister it first.
    virtual bool IsStill() const { return false; }
    /// The layer tested against each camera's culling mask.
    virtual int CullingLayer() const { return 0; }
    /// Works out this frame's world bounds (once a frame, before culling) and returns them.
    virtual Aabb UpdateWorldBounds() { return {}; }
    /// Adds draws to one camera's view (called for every camera; `visible` says if it sees it).
    virtual void AppendTo(ViewContext& /*context*/) {}
    /// Called after the culling pass when the item became visible to some camera or to none.
    virtual void OnVisibilityChanged(bool /*visible*/) {}

    // --- kOverlay ---
    /// Sort key among overlay items: lower draws first (under); equal keys keep the order in
    /// which the items were registered.
    virtual int OverlayOrder() const { return 0; }
    /// Adds screen-space draws; may set clip rectangles and finer order keys on the overlay.
    virtual void DrawOverlay(OverlayContext& /*context*/) {}

    // --- kSimulate ---
    /// Advances the item by the frame's scaled time.
    virtual void Simulate(float /*deltaTime*/) {}

    // --- kLight ---
    /// Fills the directional light it provides; false when it provides none.
    virtual bool ProvideLight(DirectionalLightData& /*light*/) const { return false; }

    // --- kEnvironment ---
    /// The ambient light and fog it provides.
    virtual EnvironmentData ProvideEnvironment() const { return {}; }

  private:
    friend class RenderService;

    std::uint8_t roles_;
    RenderService* service_ = nullptr;  // the service it is registered with
    bool visible_ = false;
    bool fresh_ = false;  // bounds and mask are this frame's
    std::uint32_t cameraMask_ = 0;
    std::uint64_t serial_ = 0;  // registration order, for stable overlay order
    int worldSlot_ = -1;
    int stillSlot_ = -1;      // slot in the still index; kStillPending before its first frame
    uint64_t maskFrame_ = 0;  // culling pass that last set cameraMask_ (still items)
    int simulateSlot_ = -1;
    Aabb bounds_;
};

}  // namespace engine
