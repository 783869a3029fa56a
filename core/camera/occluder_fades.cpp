/*
 * Keeps one registry per world of objects drawn see-through, pairing each renderer's own materials
 * with the clones drawn instead. The first Fade of an object builds its entry and later ones only
 * add a holder bit. Restore clears a bit and undoes the swap once no bit is left. Restore needs a
 * live object, so entries of destroyed ones leave through DropDestroyed.
 */
#include "core/camera/occluder_fades.h"

#include <algorithm>

#include "platform/engine/scene_object.h"
#include "platform/engine/world.h"
#include "platform/render/batch_lift.h"
#include "platform/render/components/mesh_renderer.h"

namespace CameraRig {

void FadedOccluder::KillTweens() {
    for (engine::Tween& t : tweens) t.Kill();
    tweens.clear();
}

OccluderFades& OccluderFades::Of(engine::World& world) {
    if (auto* fades = world.GetService<OccluderFades>()) return *fades;
    return world.AddService(std::make_unique<OccluderFades>());
}

// The result points into the `faded_` vector, so it must not be kept across a Fade, Restore or
// DropDestroyed, which can move or erase entries.
FadedOccluder* OccluderFades::Find(const engine::SceneObject& object) {
    for (FadedOccluder& f : faded_)
        if (f.object.Get() == &object) return &f;
    return nullptr;
}

FadedOccluder* OccluderFades::Fade(engine::SceneObject& object, FadeHolder holder,
                                   engine::RenderingMode mode) {
    // An object already faded keeps the mode of its first Fade; `mode` is ignored here. Adding the
    // same bit twice changes nothing.
    if (FadedOccluder* known = Find(object)) {
        known->holders |= holder;
        return known;
    }
    scratch_.clear();
    object.GetComponentsInChildren(scratch_);
    FadedOccluder entry;
    engine::BatchLift& batches = engine::BatchLift::Of(object.GetWorld());
    for (engine::MeshRenderer* r : scratch_) {
        bool lifted = false;
        if (!r->Enabled()) {
            // Drawn by a static batch: drawn on its own while it is see-through.
            if (!batches.Lift(*r)) continue;
            lifted = true;
        }
        FadedOccluder::Slot slot;
        slot.lifted = lifted;
        slot.renderer = engine::Handle<engine::MeshRenderer>(r);
        slot.own = r->SharedMaterials();
        // Shared materials may be drawn by other renderers too, so only clones are altered. They
        // keep the order of `own`, so each takes the place of its original.
        for (const auto& m : slot.own) {
            auto copy = m->Clone();
            copy->SetName(m->Name() + " (Faded)");
            engine::ApplyRenderingMode(*copy, mode);
            slot.copies.push_back(std::move(copy));
        }
        r->SetSharedMaterials(slot.copies);
        entry.slots.push_back(std::move(slot));
    }
    if (entry.slots.empty()) return nullptr;
    entry.object = engine::Handle<engine::SceneObject>(&object);
    entry.holders = holder;
    faded_.push_back(std::move(entry));
    return &faded_.back();
}

void OccluderFades::Restore(engine::SceneObject& object, FadeHolder holder) {
    auto it = std::find_if(faded_.begin(), faded_.end(),
                           [&](const FadedOccluder& f) { return f.object.Get() == &object; });
    if (it == faded_.end()) return;
    // With both faders holding, `holders` is 3; releasing kRayFader leaves 2 and the object stays
    // faded, and releasing kVolumeFader then gives 0.
    it->holders &= ~unsigned(holder);
    if (it->holders != 0) return;
    it->KillTweens();
    engine::BatchLift& batches = engine::BatchLift::Of(object.GetWorld());
    for (FadedOccluder::Slot& slot : it->slots) {
        engine::MeshRenderer* r = slot.renderer.Get();
        // A renderer can be destroyed while its object lives on.
        if (!r) continue;
        r->SetSharedMaterials(slot.own);
        if (slot.lifted) batches.Drop(*r);
    }
    faded_.erase(it);
}

void OccluderFades::DropDestroyed() {
    std::erase_if(faded_, [](const FadedOccluder& f) { return !f.object; });
}

}  // namespace CameraRig
