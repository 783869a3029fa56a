/*
 * Keeps a world's render items and cameras and turns them into frames. UpdateVisibility simulates,
 * sorts the cameras and culls; DrawFrame then fills one view per camera and draws the overlay on
 * top. DrawFrame relies on what the first step left behind: frameCameras_, culling_ and
 * stillViews_ all use the same camera index. Ordinary world items are tested one by one each
 * frame, while still ones sit in a spatial index that is queried per camera. Items store their own
 * slots and a pointer to the service, which Add and Remove must keep in step with the lists.
 */
#include "platform/render/render_service.h"

#include <algorithm>

#include "platform/engine/log.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/render/components/camera.h"
#include "platform/render/null_backend.h"
#include "platform/render/shadow_fit.h"
#include "platform/render/text_drawer.h"
#include "platform/render/view_setup.h"
#include "platform/render/window.h"

namespace engine {
namespace {

// Adds to a list whose members remember their slot, so removal is O(1).
template <class T>
void AddTracked(std::vector<T*>& list, T* item, int& slot) {
    // A slot of 0 or more means the item is listed already, so a second add changes nothing.
    if (slot >= 0) return;
    slot = int(list.size());
    list.push_back(item);
}

template <class T, class Slot>
void RemoveTracked(std::vector<T*>& list, T* item, Slot slotOf) {
    int& slot = slotOf(item);
    const int i = slot;
    if (i < 0) return;
    // The last entry fills the gap, so order is not kept: removing B from A, B, C, D leaves A, D,
    // C, with D's slot now 1. If the item is itself the last, the next line writes i back into its
    // slot, which is why the reset to -1 comes at the end.
    list[size_t(i)] = list.back();
    slotOf(list[size_t(i)]) = i;
    list.pop_back();
    slot = -1;
}

// Searches and shifts instead of swapping, because order matters in some of these lists: the first
// entries of lights_ and environments_ take precedence. An item that is not in the list is
// ignored.
void RemoveOrdered(std::vector<RenderItem*>& list, RenderItem* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}

// Differs from -1, which marks an item that is neither waiting nor in the index, so ForgetStill
// can tell where to remove it from.
constexpr int kStillPending = -2;

// The world box round a clip-space volume (a camera frustum or a shadow box).
Aabb BoxOfVolume(const glm::mat4& viewProjection) {
    // Takes the eight clip-space corners back to the world. Bits 0, 1 and 2 of i choose the signs
    // of x, y and z, so i = 5 is the corner (1, -1, 1), and dividing by w undoes the perspective.
    // The box starts inside out so that the first corner sets both ends. It is larger than a
    // slanted volume, so callers still test each hit exactly.
    const glm::mat4 inv = glm::inverse(viewProjection);
    Aabb box{glm::vec3(1e30f), glm::vec3(-1e30f)};
    for (int i = 0; i < 8; ++i) {
        const glm::vec4 c = inv * glm::vec4(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1, 1);
        Encapsulate(box, glm::vec3(c) / c.w);
    }
    return box;
}

ClearMode ToClearMode(CameraClearFlags flags) {
    switch (flags) {
        case CameraClearFlags::Depth:
            return ClearMode::Depth;
        case CameraClearFlags::Nothing:
            return ClearMode::Nothing;
        default:
            return ClearMode::Color;
    }
}

}  // namespace

RenderService& RenderService::Of(World& world) {
    if (RenderService* s = world.GetService<RenderService>()) return *s;
    return world.AddService(std::make_unique<RenderService>(world));
}

// Starts on a NullBackend, so backend_ can be used without a null check before UseBackend is
// called. The callbacks capture this, so their handles are kept for the destructor to remove.
RenderService::RenderService(World& world)
    : world_(world), backend_(std::make_unique<NullBackend>()) {
    visibilityCallback_ =
        world.AddPhaseCallback(FramePhase::Visibility, [this](World&) { UpdateVisibility(); });
    renderCallback_ = world.AddPhaseCallback(FramePhase::Render, [this](World&) { DrawFrame(); });
    templateHook_ = world.AddTemplateHook([this](SceneObject& original) { Prewarm(original); });
}

RenderService::~RenderService() {
    world_.RemovePhaseCallback(visibilityCallback_);
    world_.RemovePhaseCallback(renderCallback_);
    world_.RemoveTemplateHook(templateHook_);
    // Items that outlive the service must not call back into it.
    for (auto* list :
         {&worldItems_, &simulated_, &overlayItems_, &lights_, &environments_, &pendingStill_})
        for (RenderItem* item : *list) item->service_ = nullptr;
    // Items in the still index are in none of the lists above, so a query with a huge box reaches
    // them.
    still_.Query({glm::vec3(-1e30f), glm::vec3(1e30f)},
                 [](RenderItem* item, const Aabb&) { item->service_ = nullptr; });
    // GL objects go while the window's context is still current.
    text_.reset();
    backend_.reset();
}

void RenderService::UseBackend(std::unique_ptr<RenderBackend> backend, Window* window,
                               std::unique_ptr<TextDrawer> text) {
    backend_ = backend ? std::move(backend) : std::make_unique<NullBackend>();
    window_ = window;
    text_ = std::move(text);
    // What is already loaded compiles now, not at its first draw.
    for (RenderItem* item : worldItems_) item->Prewarm(*backend_);
    world_.ForEachTemplate([this](SceneObject& original) { Prewarm(original); });
}

// Visits the object and, by recursion, all its descendants. A component that is both a RenderItem
// and a ShaderUser is handled as a RenderItem only.
void RenderService::Prewarm(SceneObject& root) {
    for (size_t i = 0; i < root.ComponentCount(); ++i) {
        Component* c = root.ComponentAt(i);
        if (const auto* item = dynamic_cast<const RenderItem*>(c))
            item->Prewarm(*backend_);
        else if (const auto* user = dynamic_cast<const ShaderUser*>(c))
            user->PrewarmShaders(*backend_);
    }
    for (engine::Transform* child : root.Transform().Children()) Prewarm(child->Object());
}

glm::ivec2 RenderService::ScreenSize() const {
    // A window that reports 0 by 0 counts as 1 by 1; without a window the virtual size is used.
    return window_ ? glm::max(window_->DrawableSize(), glm::ivec2(1)) : virtualScreen_;
}

void RenderService::Add(RenderItem* item) {
    if (item->service_ == this) return;
    if (item->service_) item->service_->Remove(item);  // one service at a time
    item->service_ = this;
    // Never reused, so an item that is removed and added again goes behind the others with its
    // overlay order key.
    item->serial_ = nextSerial_++;
    // Its bounds are not known until the next culling pass; FillView skips ordinary world items
    // until then.
    item->fresh_ = false;
    const uint8_t roles = item->Roles();
    // IsStill is asked only here, so a changed answer takes effect only after Remove and a new
    // Add. A still item never enters worldItems_.
    if ((roles & RenderItem::kWorld) && item->IsStill()) {
        item->stillSlot_ = kStillPending;
        pendingStill_.push_back(item);
    } else if (roles & RenderItem::kWorld) {
        AddTracked(worldItems_, item, item->worldSlot_);
    }
    if (roles & RenderItem::kSimulate) AddTracked(simulated_, item, item->simulateSlot_);
    if (roles & RenderItem::kOverlay) overlayItems_.push_back(item);
    if (roles & RenderItem::kLight) lights_.push_back(item);
    if (roles & RenderItem::kEnvironment) environments_.push_back(item);
    item->Prewarm(*backend_);
}

void RenderService::Remove(RenderItem* item) {
    if (item->service_ != this) return;
    // Cleared before anything else; UpdateVisibility checks this pointer before it calls a
    // visibility hook. Removal itself does not call OnVisibilityChanged.
    item->service_ = nullptr;
    // An item that comes back must announce itself again.
    item->visible_ = false;
    item->cameraMask_ = 0;
    RemoveTracked(worldItems_, item, [](RenderItem* i) -> int& { return i->worldSlot_; });
    // Has to hold for kStillPending (-2) as well as for index slots, so the test is against -1 and
    // not for a negative value.
    if (item->stillSlot_ != -1) ForgetStill(item);
    RemoveTracked(simulated_, item, [](RenderItem* i) -> int& { return i->simulateSlot_; });
    const uint8_t roles = item->Roles();
    if (roles & RenderItem::kOverlay) RemoveOrdered(overlayItems_, item);
    if (roles & RenderItem::kLight) RemoveOrdered(lights_, item);
    if (roles & RenderItem::kEnvironment) RemoveOrdered(environments_, item);
}

void RenderService::ForgetStill(RenderItem* item) {
    if (item->stillSlot_ == kStillPending)
        RemoveOrdered(pendingStill_, item);
    else
        still_.Remove(item->stillSlot_);
    item->stillSlot_ = -1;
    // The next CullStill walks this list to find items that dropped out of sight, so a removed
    // item must not stay in it.
    RemoveOrdered(visibleStill_, item);
    // This frame's draw lists may still name it (a visibility hook disabled it).
    for (auto& list : stillViews_)
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [item](const StillDraw& d) { return d.item == item; }),
                   list.end());
}

void RenderService::AddCamera(Camera* c) {
    AddTracked(cameras_, c, c->listIndex_);
}
void RenderService::RemoveCamera(Camera* c) {
    RemoveTracked(cameras_, c, [](Camera* i) -> int& { return i->listIndex_; });
}

// The first camera tagged MainCamera wins whatever its depth. Otherwise the lowest depth does, and
// the earlier entry on a tie; with no cameras the result is null.
Camera* RenderService::MainCamera() const {
    Camera* best = nullptr;
    for (Camera* c : cameras_) {
        if (c->Object().CompareTag("MainCamera")) return c;
        if (!best || c->depth < best->depth) best = c;
    }
    return best;
}

std::shared_ptr<Texture> RenderService::RenderTexture(const std::string& name, glm::vec2 size) {
    // Fractions are cut off before the clamp: a size of 0.5 by 10000 becomes 1 by 8192.
    const glm::ivec2 px = glm::clamp(glm::ivec2(size), glm::ivec2(1), glm::ivec2(8192));
    // A reference into the map, so the assignment below also stores the new texture. A later call
    // with another size resizes the same object, and those who already hold it keep a valid
    // pointer.
    std::shared_ptr<Texture>& t = renderTextures_[name];
    if (!t)
        t = Texture::CreateRenderTarget(name, px.x, px.y);
    else if (t->Width() != px.x || t->Height() != px.y)
        t->Resize(px.x, px.y);
    return t;
}

std::shared_ptr<Texture> RenderService::FindRenderTexture(const std::string& name) const {
    auto it = renderTextures_.find(name);
    return it == renderTextures_.end() ? nullptr : it->second;
}

void RenderService::SortCameras() {
    // Cameras drawing into textures go first so the screen can show this frame's picture.
    const auto drawsBefore = [](const Camera* a, const Camera* b) {
        const bool ta = a->target_ != nullptr, tb = b->target_ != nullptr;
        // A screen camera of depth 0, a texture camera of depth 5 and a screen camera of depth -1
        // are drawn in the order 5, -1, 0.
        if (ta != tb) return ta;
        return a->depth < b->depth;
    };
    // An insertion sort: stable like std::stable_sort, without the buffer that allocates each
    // frame, and quick for the few cameras of a scene.
    frameCameras_.assign(cameras_.begin(), cameras_.end());
    for (size_t i = 1; i < frameCameras_.size(); ++i)
        for (size_t j = i; j > 0 && drawsBefore(frameCameras_[j], frameCameras_[j - 1]); --j)
            std::swap(frameCameras_[j], frameCameras_[j - 1]);
}

void RenderService::UpdateVisibility() {
    const float dt = Time::DeltaTime();
    // Comes before the bounds are worked out, so that culling uses the shapes of this frame.
    for (RenderItem* item : simulated_) item->Simulate(dt);
    SortCameras();
    culling_.clear();
    // Filled in the order of frameCameras_: entry i belongs to bit i of each cameraMask_ and to
    // the index that FillView gets.
    for (Camera* c : frameCameras_)
        culling_.push_back({Frustum::FromCamera(c->Desc()), uint32_t(c->cullingMask)});
    changed_.clear();
    for (RenderItem* item : worldItems_) {
        item->bounds_ = item->UpdateWorldBounds();
        item->fresh_ = true;
        item->cameraMask_ = VisibleCameraMask(item->bounds_, item->CullingLayer(), culling_);
        // Compares seen by some camera with seen by none. An item that passes from camera 0 to
        // camera 1 (mask 1 to 2) is not reported.
        if ((item->cameraMask_ != 0) != item->visible_) changed_.push_back(item);
    }
    // Needs culling_ filled, and adds still items to changed_, so it belongs between the camera
    // setup and the hooks.
    CullStill();
    // Hooks run after the pass, so what they change cannot disturb it. One that removes a
    // later item in the list leaves it unregistered: it hears nothing more.
    for (RenderItem* item : changed_) {
        if (item->service_ != this) continue;
        item->visible_ = !item->visible_;
        item->OnVisibilityChanged(item->visible_);
    }
}

void RenderService::CullStill() {
    // Bounds of a still item are taken once, in its first culling pass, and the index keeps them
    // from then on.
    for (RenderItem* item : pendingStill_) {
        item->bounds_ = item->UpdateWorldBounds();
        item->fresh_ = true;
        item->stillSlot_ = still_.Insert(item, item->bounds_);
    }
    pendingStill_.clear();
    ++cullPass_;
    if (stillViews_.size() < frameCameras_.size()) stillViews_.resize(frameCameras_.size());
    // Clears the lists beyond the current camera count too, since stillViews_ never shrinks and
    // could otherwise hold draws from an earlier frame.
    for (auto& list : stillViews_) list.clear();
    nextVisibleStill_.clear();
    const DirectionalLightData light = CurrentLight();
    const bool shadows = light.enabled && light.shadows && light.shadowStrength > 0.0f;
    for (size_t i = 0; i < frameCameras_.size(); ++i) {
        Camera& camera = *frameCameras_[i];
        const ViewData view = MakeView(camera.Desc(), glm::ivec4(camera.PixelRect()));
        std::vector<StillDraw>& draws = stillViews_[i];
        const CullingCamera& cull = culling_[i];
        still_.Query(BoxOfVolume(view.projection * view.view),
                     [&](RenderItem* item, const Aabb& bounds) {
                         if (!CameraSees(cull, bounds, item->CullingLayer())) return;
                         draws.push_back({item, true});
                         // The first camera to see the item in this pass resets its mask and lists
                         // it; later ones only add their bit. Seen by cameras 0 and 2, it ends
                         // with mask 5 and a single entry in nextVisibleStill_.
                         if (item->maskFrame_ != cullPass_) {
                             item->maskFrame_ = cullPass_;
                             item->cameraMask_ = 0;
                             nextVisibleStill_.push_back(item);
                         }
                         // Shifting a 32-bit value by 32 or more is undefined. An item seen only
                         // by later cameras keeps mask 0 but still counts as visible, because
                         // maskFrame_ decides that.
                         if (i < 32) item->cameraMask_ |= 1u << i;
                     });
        if (!shadows) continue;
        // Casters outside the view that still throw shadows into it.
        const ShadowVolume volume = FitShadowVolume(view, light, 2048);
        // The light's volume can reach past the camera's frustum, so this second query finds items
        // the first one did not list.
        still_.Query(BoxOfVolume(volume.viewProjection), [&](RenderItem* item, const Aabb& b) {
            // A metre of slack: the back end snaps its own box to its map's texels.
            const Aabb grown{b.min - glm::vec3(1.0f), b.max + glm::vec3(1.0f)};
            if (volume.frustum.Test(grown) == FrustumResult::Outside) return;
            if (CameraSees(cull, b, item->CullingLayer())) return;  // listed as seen already
            // FillView hands this flag to AppendTo, which learns that the camera does not see the
            // item itself.
            draws.push_back({item, false});
        });
    }
    // Items seen last pass and by no camera now go invisible; newly seen ones visible.
    for (RenderItem* item : visibleStill_)
        if (item->maskFrame_ != cullPass_) {
            item->cameraMask_ = 0;
            changed_.push_back(item);
        }
    // visible_ still holds last pass's state here, because it is flipped only when
    // UpdateVisibility runs the hooks.
    for (RenderItem* item : nextVisibleStill_)
        if (!item->visible_) changed_.push_back(item);
    visibleStill_.swap(nextVisibleStill_);
}

DirectionalLightData RenderService::CurrentLight() const {
    DirectionalLightData light;
    // The first registered item that provides a light wins. If none does, a fresh default with
    // enabled false is returned, not the local that a refusing item may have written to.
    for (const RenderItem* item : lights_)
        if (item->ProvideLight(light)) return light;
    return {};
}

EnvironmentData RenderService::CurrentEnvironment() const {
    return environments_.empty() ? EnvironmentData{} : environments_.front()->ProvideEnvironment();
}

// The index must be the camera's position in frameCameras_, as it selects the mask bit, the
// culling_ entry and the list of still draws.
void RenderService::FillView(Camera& camera, size_t index, RenderView& view) {
    view.Clear();
    const glm::vec4 r = camera.PixelRect();
    view.view = MakeView(camera.Desc(), glm::ivec4(r));
    view.view.clear = ToClearMode(camera.clearFlags);
    view.view.clearColor = camera.backgroundColor.ToVec4();
    view.view.target = camera.TargetTexture();
    view.light = CurrentLight();
    view.environment = CurrentEnvironment();
    const glm::quat q = camera.Transform().Rotation();
    ViewContext context{view, false, q * glm::vec3(1, 0, 0), q * glm::vec3(0, 1, 0)};
    for (RenderItem* item : worldItems_) {
        if (!item->fresh_) continue;  // enabled by a hook after the visibility pass
        // The mask holds the first 32 cameras; later ones test directly.
        context.visible = index < 32
                              ? ((item->cameraMask_ >> index) & 1u) != 0
                              : CameraSees(culling_[index], item->bounds_, item->CullingLayer());
        item->AppendTo(context);
    }
    if (index >= stillViews_.size()) return;
    for (const StillDraw& d : stillViews_[index]) {
        context.visible = d.visible;
        d.item->AppendTo(context);
    }
}

void RenderService::SortOverlayItems() {
    // By order key, then registration: the same picture whatever order they were stored in.
    frameOverlay_.assign(overlayItems_.begin(), overlayItems_.end());
    std::sort(frameOverlay_.begin(), frameOverlay_.end(),
              [](const RenderItem* a, const RenderItem* b) {
                  const int oa = a->OverlayOrder(), ob = b->OverlayOrder();
                  // Serials are unique within the service, so no two items compare equal and the
                  // unstable std::sort has only one possible result.
                  return oa != ob ? oa < ob : a->serial_ < b->serial_;
              });
}

void RenderService::DrawOverlayItems(glm::vec2 screen) {
    OverlayContext context{overlay_, text_.get(), screen};
    for (RenderItem* item : frameOverlay_) {
        // Each item starts at its own order key with the whole screen to draw on.
        overlay_.ResetClip();
        overlay_.SetOrder(item->OverlayOrder());
        item->DrawOverlay(context);
    }
}

void RenderService::DrawFrame() {
    const glm::ivec2 screen = ScreenSize();
    // True only when the state flips: the first frame without a camera sets the flag and warns,
    // and the first frame with one again clears it, so that the next gap is reported too.
    if (frameCameras_.empty() != noCameraReported_ && backend_->HasGpu()) {
        // Once per stretch without cameras, so a black window never goes unexplained.
        noCameraReported_ = frameCameras_.empty();
        if (noCameraReported_)
            Log::Warn("scene {}: no enabled camera, so only screen text is drawn",
                      world_.SceneName());
    }
    backend_->BeginFrame(screen);
    // Grows but never shrinks, so each view keeps the memory of its lists from frame to frame.
    if (views_.size() < frameCameras_.size()) views_.resize(frameCameras_.size());
    for (size_t i = 0; i < frameCameras_.size(); ++i) {
        FillView(*frameCameras_[i], i, views_[i]);
        backend_->DrawView(views_[i]);
    }
    overlay_.Clear();
    SortOverlayItems();
    // Read before any text is drawn, so that a change afterwards shows the atlas started over
    // during this pass.
    const uint32_t generation = text_ ? text_->Atlas().Generation() : 0;
    DrawOverlayItems(glm::vec2(screen));
    if (text_ && text_->Atlas().Generation() != generation) {
        // Every atlas page filled up and it started over: texts drawn before that point at old
        // texels.
        overlay_.Clear();
        // frameOverlay_ is still sorted, so only the drawing is repeated, and at most once per
        // frame. DrawOverlay hooks must therefore cope with being called twice in one frame.
        DrawOverlayItems(glm::vec2(screen));
    }
    // Placed after all text has been laid out and before the back end draws the overlay that uses
    // the atlas.
    if (text_) text_->Sync();
    backend_->DrawOverlay(overlay_);
    backend_->EndFrame();
}

}  // namespace engine
