#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/render_backend.h"
#include "platform/render/render_item.h"
#include "platform/render/still_index.h"
#include "platform/render/text_drawer.h"
#include "platform/render/visibility.h"

namespace engine {

class World;
class SceneObject;
class Window;
class Camera;

/// The world's drawing: keeps the enabled cameras and render items (see render_item.h),
/// advances the simulated ones, works out each frame which world items a camera sees (telling
/// them when that changes), draws every camera through the back end and then the overlay
/// items over all of them. Without a window it uses the null back end on a virtual 1280x720
/// screen, and every camera computation still works.
class RenderService {
  public:
    /// Size of the screen of headless runs.
    static constexpr glm::ivec2 kVirtualScreen{1280, 720};

    /// The world's render service, made with the null back end on first use.
    static RenderService& Of(World& world);
    explicit RenderService(World& world);
    ~RenderService();
    RenderService(const RenderService&) = delete;
    RenderService& operator=(const RenderService&) = delete;

    /// Draws through `backend` from now on, on `window` when given (its drawable size is the
    /// screen size) and with `text` for screen text (may be null: no text is drawn).
    void UseBackend(std::unique_ptr<RenderBackend> backend, Window* window,
                    std::unique_ptr<TextDrawer> text);
    /// The back end drawing the frames.
    RenderBackend& Backend() { return *backend_; }
    /// Size of the screen in pixels: the window's drawable area, or the virtual screen.
    glm::ivec2 ScreenSize() const;
    /// Changes the virtual screen of window-less runs.
    void SetVirtualScreenSize(glm::ivec2 size) { virtualScreen_ = size; }
    /// The main camera (see Camera::Main), or null.
    Camera* MainCamera() const;
    /// Every enabled camera (in no particular order).
    const std::vector<Camera*>& Cameras() const { return cameras_; }
    /// The render texture with this name, made (or resized) to `size` pixels.
    std::shared_ptr<Texture> RenderTexture(const std::string& name, glm::vec2 size);
    /// The render texture with this name, or null (for raw-image views).
    std::shared_ptr<Texture> FindRenderTexture(const std::string& name) const;

    /// Still world items held in the spatial index (see RenderItem::IsStill).
    size_t StillItemCount() const { return still_.Size() + pendingStill_.size(); }
    /// World items culled one by one every frame.
    size_t MovingItemCount() const { return worldItems_.size(); }

    /// Works out visibility now (normally the Visibility phase of each frame does).
    void UpdateVisibility();
    /// Draws a frame now (normally the Render phase of each frame does).
    void DrawFrame();

    /// Registers an item for every role it plays, usually from its OnEnable (again: no
    /// effect). Items registered during a frame's culling hooks are drawn from the next frame.
    void Add(RenderItem* item);
    /// Unregisters it, usually from OnDisable; it counts as seen by no camera from then on.
    void Remove(RenderItem* item);
    /// Registers an enabled camera (Camera does it itself).
    void AddCamera(Camera* camera);
    /// Unregisters a camera.
    void RemoveCamera(Camera* camera);

  private:
    // Builds the shaders of the renderers in an object tree (a template's original).
    void Prewarm(SceneObject& root);
    void SortCameras();
    void SortOverlayItems();
    DirectionalLightData CurrentLight() const;
    EnvironmentData CurrentEnvironment() const;
    void FillView(Camera& camera, size_t cameraIndex, RenderView& view);
    void CullStill();
    void ForgetStill(RenderItem* item);
    void DrawOverlayItems(glm::vec2 screen);

    World& world_;
    std::unique_ptr<RenderBackend> backend_;
    Window* window_ = nullptr;
    std::unique_ptr<TextDrawer> text_;
    glm::ivec2 virtualScreen_ = kVirtualScreen;
    int visibilityCallback_ = -1;
    int renderCallback_ = -1;
    int templateHook_ = -1;
    bool noCameraReported_ = false;

    // One list per role. World and simulated items may be many and come and go in bulk, so
    // they leave their list in O(1); the others keep registration order ("the first light").
    std::vector<RenderItem*> worldItems_;
    std::vector<RenderItem*> simulated_;
    std::vector<RenderItem*> overlayItems_;
    std::vector<RenderItem*> lights_;
    std::vector<RenderItem*> environments_;
    std::vector<Camera*> cameras_;
    std::uint64_t nextSerial_ = 1;

    // Still world items: indexed once, then visited only where a camera or shadow box reaches.
    struct StillDraw {
        RenderItem* item;
        bool visible;  // the camera sees it (else it is only a shadow caster there)
    };
    StillIndex still_;
    std::vector<RenderItem*> pendingStill_;           // registered, indexed next frame
    std::vector<RenderItem*> visibleStill_;           // seen by some camera last pass
    std::vector<RenderItem*> nextVisibleStill_;       // being gathered this pass
    std::vector<std::vector<StillDraw>> stillViews_;  // per camera of this frame
    std::uint64_t cullPass_ = 0;
    std::unordered_map<std::string, std::shared_ptr<Texture>> renderTextures_;

    // Reused every frame.
    std::vector<Camera*> frameCameras_;
    std::vector<RenderItem*> frameOverlay_;
    std::vector<CullingCamera> culling_;
    std::vector<RenderItem*> changed_;
    std::vector<RenderView> views_;
    Overlay overlay_;
};

}  // namespace engine
