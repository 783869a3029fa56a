#include "platform/render/render_service.h"

#include <algorithm>

#include "platform/engine/log.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/render/components/camera.h"
#include "platform/render/components/light.h"
#include "platform/render/components/particle_system.h"
#include "platform/render/components/render_settings.h"
#include "platform/render/components/renderer.h"
#include "platform/render/components/screen_text.h"
#include "platform/render/null_backend.h"
#include "platform/render/text_drawer.h"
#include "platform/render/view_setup.h"
#include "platform/render/window.h"

namespace engine {
namespace {

// Adds to a list whose members remember their slot, so removal is O(1).
template <class T>
void AddTracked(std::vector<T*>& list, T* item, int T::*slot) {
    if (item->*slot >= 0) return;
    item->*slot = int(list.size());
    list.push_back(item);
}

template <class T>
void RemoveTracked(std::vector<T*>& list, T* item, int T::*slot) {
    const int i = item->*slot;
    if (i < 0) return;
    list[size_t(i)] = list.back();
    list[size_t(i)]->*slot = i;
    list.pop_back();
    item->*slot = -1;
}

// Calls a visibility hook on every live component of the object.
void Announce(SceneObject& object, bool visible) {
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        Component* c = object.ComponentAt(i);
        if (!c->IsActiveAndEnabled()) continue;
        if (visible)
            c->OnBecameVisible();
        else
            c->OnBecameInvisible();
    }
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

RenderService::RenderService(World& world)
    : world_(world), backend_(std::make_unique<NullBackend>()) {
    visibilityCallback_ =
        world.AddPhaseCallback(FramePhase::Visibility, [this](World&) { UpdateVisibility(); });
    renderCallback_ = world.AddPhaseCallback(FramePhase::Render, [this](World&) { DrawFrame(); });
}

RenderService::~RenderService() {
    world_.RemovePhaseCallback(visibilityCallback_);
    world_.RemovePhaseCallback(renderCallback_);
    // GL objects go while the window's context is still current.
    text_.reset();
    backend_.reset();
}

void RenderService::UseBackend(std::unique_ptr<RenderBackend> backend, Window* window,
                               std::unique_ptr<TextDrawer> text) {
    backend_ = backend ? std::move(backend) : std::make_unique<NullBackend>();
    window_ = window;
    text_ = std::move(text);
}

glm::ivec2 RenderService::ScreenSize() const {
    return window_ ? glm::max(window_->DrawableSize(), glm::ivec2(1)) : virtualScreen_;
}

void RenderService::Add(Renderer* r) {
    r->fresh_ = false;
    AddTracked(renderers_, r, &Renderer::listIndex_);
}
void RenderService::Remove(Renderer* r) {
    RemoveTracked(renderers_, r, &Renderer::listIndex_);
}
void RenderService::Add(Camera* c) {
    AddTracked(cameras_, c, &Camera::listIndex_);
}
void RenderService::Remove(Camera* c) {
    RemoveTracked(cameras_, c, &Camera::listIndex_);
}
void RenderService::Add(Light* l) {
    AddTracked(lights_, l, &Light::listIndex_);
}
void RenderService::Remove(Light* l) {
    RemoveTracked(lights_, l, &Light::listIndex_);
}
void RenderService::Add(RenderSettings* s) {
    AddTracked(settings_, s, &RenderSettings::listIndex_);
}
void RenderService::Remove(RenderSettings* s) {
    RemoveTracked(settings_, s, &RenderSettings::listIndex_);
}
void RenderService::Add(ScreenText* t) {
    AddTracked(texts_, t, &ScreenText::listIndex_);
}
void RenderService::Remove(ScreenText* t) {
    RemoveTracked(texts_, t, &ScreenText::listIndex_);
}

Camera* RenderService::MainCamera() const {
    Camera* best = nullptr;
    for (Camera* c : cameras_) {
        if (c->Object().CompareTag("MainCamera")) return c;
        if (!best || c->depth < best->depth) best = c;
    }
    return best;
}

std::shared_ptr<Texture> RenderService::RenderTexture(const std::string& name, glm::vec2 size) {
    const glm::ivec2 px = glm::clamp(glm::ivec2(size), glm::ivec2(1), glm::ivec2(8192));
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

void RenderService::AddParticles(ParticleSystem* p) {
    AddTracked(particles_, p, &ParticleSystem::particleIndex_);
}
void RenderService::RemoveParticles(ParticleSystem* p) {
    RemoveTracked(particles_, p, &ParticleSystem::particleIndex_);
}

void RenderService::SimulateParticles(float dt) {
    for (ParticleSystem* p : particles_) p->Simulate(dt);
}

void RenderService::SortCameras() {
    // Cameras drawing into textures go first so the screen can show this frame's picture.
    const auto drawsBefore = [](const Camera* a, const Camera* b) {
        const bool ta = a->target_ != nullptr, tb = b->target_ != nullptr;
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
    SimulateParticles(Time::DeltaTime());
    SortCameras();
    culling_.clear();
    for (Camera* c : frameCameras_)
        culling_.push_back({Frustum::FromCamera(c->Desc()), uint32_t(c->cullingMask)});
    changed_.clear();
    for (Renderer* r : renderers_) {
        r->UpdateBounds(r->model_, r->worldBounds_);
        r->fresh_ = true;
        r->cameraMask_ = VisibleCameraMask(r->worldBounds_, r->Object().Layer(), culling_);
        if ((r->cameraMask_ != 0) != r->visible_) changed_.push_back(r);
    }
    // Hooks run after the pass, so what they change cannot disturb it.
    for (Renderer* r : changed_) {
        r->visible_ = !r->visible_;
        Announce(r->Object(), r->visible_);
    }
}

DirectionalLightData RenderService::CurrentLight() const {
    for (const Light* l : lights_)
        if (l->type == LightType::Directional) return l->Data();
    return {};
}

EnvironmentData RenderService::CurrentEnvironment() const {
    return settings_.empty() ? EnvironmentData{} : settings_.front()->Data();
}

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
    for (Renderer* renderer : renderers_) {
        if (!renderer->fresh_) continue;  // enabled by a hook after the visibility pass
        // The mask holds the first 32 cameras; later ones test directly.
        context.visible = index < 32 ? ((renderer->cameraMask_ >> index) & 1u) != 0
                                     : CameraSees(culling_[index], renderer->worldBounds_,
                                                  renderer->Object().Layer());
        renderer->AppendTo(context);
    }
}

void RenderService::DrawTexts(glm::vec2 screen) {
    for (const ScreenText* t : texts_) t->Draw(*text_, screen, overlay_);
}

void RenderService::DrawFrame() {
    const glm::ivec2 screen = ScreenSize();
    if (frameCameras_.empty() != noCameraReported_ && backend_->HasGpu()) {
        // Once per stretch without cameras, so a black window never goes unexplained.
        noCameraReported_ = frameCameras_.empty();
        if (noCameraReported_)
            Log::Warn("scene {}: no enabled camera, so only screen text is drawn",
                      world_.SceneName());
    }
    backend_->BeginFrame(screen);
    if (views_.size() < frameCameras_.size()) views_.resize(frameCameras_.size());
    for (size_t i = 0; i < frameCameras_.size(); ++i) {
        FillView(*frameCameras_[i], i, views_[i]);
        backend_->DrawView(views_[i]);
    }
    overlay_.Clear();
    if (text_) {
        const uint32_t generation = text_->Atlas().Generation();
        DrawTexts(glm::vec2(screen));
        if (text_->Atlas().Generation() != generation) {
            // The atlas filled up and started over: texts drawn before that point at old texels.
            overlay_.Clear();
            DrawTexts(glm::vec2(screen));
        }
        text_->Sync();
    }
    backend_->DrawOverlay(overlay_);
    backend_->EndFrame();
}

}  // namespace engine
