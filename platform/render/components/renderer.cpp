/*
 * Keeps the material list and world bounds shared by everything drawn in the world, and registers
 * the renderer with the render service while it is enabled. Authored names are resolved into a
 * list of live materials on waking, or earlier if someone asks. That list can then be replaced
 * from code or swapped for private copies. Once filled it is never empty, which the accessors for
 * the first material rely on. Each frame the bounds update must come before drawing, because draws
 * reuse the stored matrix and box.
 */
#include "platform/render/components/renderer.h"

#include "platform/engine/log.h"
#include "platform/engine/scene_object.h"
#include "platform/render/material_assets.h"
#include "platform/render/render_backend.h"
#include "platform/render/render_log.h"
#include "platform/render/render_service.h"

namespace engine {

std::string Renderer::Where(std::string_view type) const {
    return std::string(type) + " on \"" + ObjectPath(Object()) + "\"";
}

std::shared_ptr<engine::Material> Renderer::DefaultMaterial() const {
    return DefaultMeshMaterial();
}

// Resolves again even if an earlier query already did, so names edited before waking are picked
// up.
void Renderer::Awake() {
    if (!setInCode_) ResolveMaterials();  // materials given in code before waking stay
}

void Renderer::EnsureResolved() {
    if (resolved_.empty()) ResolveMaterials();
}

const std::vector<std::shared_ptr<engine::Material>>& Renderer::SharedMaterials() const {
    // Asked before waking (under an inactive parent): resolve the authored names now.
    const_cast<Renderer*>(this)->EnsureResolved();
    return resolved_;
}

// Produces one entry for each authored reference, with a fallback standing in for any that fails,
// so positions match the authored list.
void Renderer::ResolveMaterials() {
    resolved_.clear();
    ownsCopies_ = false;
    for (const AssetRef<engine::Material>& ref : materials) {
        std::shared_ptr<engine::Material> m = ref.Empty() ? nullptr : ref.Get();
        if (!m) {
            RenderLogContentError(
                fmt::format("{}: material \"{}\" cannot be loaded; drawing it magenta",
                            Where(Type().Name()), ref.Name()));
            m = MakeFallbackMaterial(ref.Name());
        }
        resolved_.push_back(std::move(m));
    }
    if (resolved_.empty()) resolved_.push_back(DefaultMaterial());
    // The lines above put real materials back, so an error reported earlier must be applied again.
    if (contentError_) ShowContentError();
}

void Renderer::AppendMeshDraws(ViewContext& context, const engine::Mesh& mesh,
                               int32_t palette) const {
    DrawItem item;
    item.mesh = &mesh;
    item.model = model_;
    item.worldBounds = worldBounds_;
    item.visible = context.visible;
    item.castShadows = castShadows;
    item.palette = palette;
    // With three materials and shadows on, this adds three items, and only the first casts.
    for (const auto& m : resolved_) {
        item.material = m.get();
        context.view.items.push_back(item);
        item.castShadows = false;  // one shadow however many passes
    }
}

void Renderer::ShowContentError() {
    contentError_ = true;
    // Existing fallbacks are left alone; the others are replaced by one that keeps their name.
    for (auto& m : resolved_)
        if (!m->IsFallback()) m = MakeFallbackMaterial(m->Name());
}

const std::shared_ptr<engine::Material>& Renderer::SharedMaterial() const {
    return SharedMaterials().front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<engine::Material> material) {
    if (!material) material = DefaultMaterial();
    // The list must have a first entry before it can be replaced.
    EnsureResolved();
    resolved_.front() = std::move(material);
    // The new entry is shared, so the next Materials call has to clone the list again before
    // handing it out for changes.
    ownsCopies_ = false;
    setInCode_ = true;
}

// Null entries are dropped and later ones move up: A, null, B becomes A, B. If nothing is left,
// the default material fills the list.
void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<engine::Material>> list) {
    resolved_.clear();
    for (auto& m : list)
        if (m) resolved_.push_back(std::move(m));
    if (resolved_.empty()) resolved_.push_back(DefaultMaterial());
    ownsCopies_ = false;
    setInCode_ = true;
}

const std::vector<std::shared_ptr<engine::Material>>& Renderer::Materials() {
    EnsureResolved();
    if (!ownsCopies_) {
        // Replaces the entries in place, so drawing uses the copies from now on and other
        // renderers keep the shared originals.
        for (auto& m : resolved_) {
            auto copy = m->Clone();
            copy->SetName(m->Name() + " (Instance)");
            m = std::move(copy);
        }
        ownsCopies_ = true;
    }
    return resolved_;
}

std::shared_ptr<engine::Material> Renderer::Material() {
    return Materials().front();
}

void Renderer::Prewarm(RenderBackend& backend) const {
    if (!resolved_.empty()) {
        for (const auto& m : resolved_) backend.Prewarm(*m, DrawsSkinned());
        return;
    }
    // A template's original never wakes: its materials go by their names.
    bool any = false;
    // Looks the names up without storing the results, since this method is const. References that
    // do not load are skipped, and the default is prepared only if none loaded.
    for (const AssetRef<engine::Material>& ref : materials) {
        if (std::shared_ptr<engine::Material> m = ref.Empty() ? nullptr : ref.Get()) {
            backend.Prewarm(*m, DrawsSkinned());
            any = true;
        }
    }
    if (!any) backend.Prewarm(*DefaultMaterial(), DrawsSkinned());
}

void Renderer::OnEnable() {
    RenderService::Of(GetWorld()).Add(this);
}

void Renderer::OnDisable() {
    RenderService::Of(GetWorld()).Remove(this);
}

int Renderer::CullingLayer() const {
    return Object().Layer();
}

// Stores the model matrix as well as the box; AppendMeshDraws reads both later in the frame.
Aabb Renderer::UpdateWorldBounds() {
    UpdateBounds(model_, worldBounds_);
    return worldBounds_;
}

void Renderer::OnVisibilityChanged(bool visible) {
    // Every live component of the object hears it, as scripts expect.
    SceneObject& object = Object();
    // The count is read again on each step, so a callback that adds a component does not break the
    // loop.
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        Component* c = object.ComponentAt(i);
        if (!c->IsActiveAndEnabled()) continue;
        if (visible)
            c->OnBecameVisible();
        else
            c->OnBecameInvisible();
    }
}

}  // namespace engine
