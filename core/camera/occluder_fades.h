#pragma once
// What both occlusion faders share, one per world: for each object made see-through, its mesh
// renderers' own materials (put back, colour and all, once no fader holds it any more), the
// copies drawn in their place, and which faders hold it.

#include <memory>
#include <vector>

#include "platform/engine/handle.h"
#include "platform/render/rendering_mode.h"
#include "platform/tween/tween.h"

namespace engine {
class MeshRenderer;
class SceneObject;
class World;
}  // namespace engine

namespace CameraRig {

/// The see-through state of an occluder.
struct FadedOccluder {
    struct Slot {
        engine::Handle<engine::MeshRenderer> renderer;
        std::vector<std::shared_ptr<engine::Material>> own;     ///< put back on restore
        std::vector<std::shared_ptr<engine::Material>> copies;  ///< drawn while faded
        bool lifted = false;  ///< taken out of its static batches while faded
    };
    engine::Handle<engine::SceneObject> object;
    std::vector<Slot> slots;
    unsigned holders = 0;               ///< FadeHolder bits
    std::vector<engine::Tween> tweens;  ///< colour tweens running on the copies

    /// Stops the running colour tweens.
    void KillTweens();
};

/// Which fader holds an occluder.
enum FadeHolder : unsigned { kRayFader = 1, kVolumeFader = 2 };

/// The objects the faders made see-through.
class OccluderFades {
  public:
    /// The world's registry, made on first use.
    static OccluderFades& Of(engine::World& world);

    /// The entry of `object`, or null when it is not faded.
    FadedOccluder* Find(const engine::SceneObject& object);
    /// Lets `holder` hold `object`: the first holder draws every enabled mesh renderer at or
    /// below it, and every one a static batch draws for it (lifted out of the batch), with
    /// copies of its materials switched to `mode`. Null when the object has no such renderer.
    FadedOccluder* Fade(engine::SceneObject& object, FadeHolder holder, engine::RenderingMode mode);
    /// Lets go of `object` for `holder`; when no fader holds it any more its own materials go
    /// back on its renderers that still exist and it is forgotten.
    void Restore(engine::SceneObject& object, FadeHolder holder);
    /// Forgets objects that are gone.
    void DropDestroyed();
    /// How many objects are faded now.
    size_t Count() const { return faded_.size(); }

  private:
    std::vector<FadedOccluder> faded_;
    std::vector<engine::MeshRenderer*> scratch_;
};

}  // namespace CameraRig
