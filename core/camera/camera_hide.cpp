/*
 * Fades scenery out while it is inside the trigger volume and back in after it leaves. Entering
 * takes material copies from the world's fade registry and tweens their alpha to 0; leaving tweens
 * it back and then gives up this fader's hold. Both work on the same registry entry, and each
 * stops the entry's running tweens before adding its own.
 */
#include "core/camera/camera_hide.h"

#include "core/camera/occluder_fades.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/world.h"
#include "platform/physics/collider.h"

void CameraHide::SetMaterialRenderingMode(engine::Material& material, RenderingMode mode) {
    engine::ApplyRenderingMode(material, mode);
}

void CameraHide::OnTriggerEnter(engine::Collider& other) {
    engine::SceneObject& object = other.Object();
    if (object.Tag() == "Player") return;
    auto& fades = CameraRig::OccluderFades::Of(GetWorld());
    CameraRig::FadedOccluder* faded =
        fades.Fade(object, CameraRig::kVolumeFader, RenderingMode::Transparent);
    if (!faded) return;
    faded->KillTweens();  // a fade back in that is still running stops here
    for (auto& slot : faded->slots) {
        for (auto& copy : slot.copies) {
            glm::vec4 clear = copy->Color();
            clear.a = 0.0f;
            faded->tweens.push_back(engine::Tween::MaterialColor(
                object, copy, engine::Color::FromVec4(clear), fadeTime));
        }
    }
}

void CameraHide::OnTriggerExit(engine::Collider& other) {
    engine::SceneObject& object = other.Object();
    auto& fades = CameraRig::OccluderFades::Of(GetWorld());
    CameraRig::FadedOccluder* faded = fades.Find(object);
    // An object can leave without being held by this fader, as the hero does, so the holder bit is
    // checked before its fade is touched.
    if (!faded || !(faded->holders & CameraRig::kVolumeFader)) return;
    faded->KillTweens();
    for (auto& slot : faded->slots) {
        for (size_t i = 0; i < slot.copies.size(); ++i) {
            glm::vec4 solid = slot.copies[i]->Color();
            // The fade ends at the alpha of the object's own material with the same index, so one
            // at 0.5 returns to 0.5, not 1; own and copies must stay parallel.
            solid.a = slot.own[i]->Color().a;
            faded->tweens.push_back(engine::Tween::MaterialColor(
                object, slot.copies[i], engine::Color::FromVec4(solid), fadeTime));
        }
    }
    // Without a tween no completion would ever fire, so the hold is given up here.
    if (faded->tweens.empty()) {
        fades.Restore(object, CameraRig::kVolumeFader);
        return;
    }
    // Once opaque again the object gets its own materials back (when it still exists and no
    // other fader holds it); the registry outlives every object, so it can be reached then.
    engine::Handle<engine::SceneObject> target(&object);
    // The tweens start together and share fadeTime, so the first one's completion stands for them
    // all.
    faded->tweens.front().OnComplete([&fades, target] {
        engine::SceneObject* o = target.Get();
        if (!o) return;
        if (CameraRig::FadedOccluder* f = fades.Find(*o)) f->tweens.clear();
        fades.Restore(*o, CameraRig::kVolumeFader);
    });
}

void CameraHide::Describe(engine::TypeBuilder<CameraHide>& t) {
    t.Name("CameraHide");
    t.Field("fadeTime", &CameraHide::fadeTime).Range(0, 10);
}
