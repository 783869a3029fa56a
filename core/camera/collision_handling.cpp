/*
 * Each late update gathers the objects crossed by the ray between hero and camera and compares
 * them with the list from the frame before. Objects that left the list are released and those on
 * it are held through the world's OccluderFades registry. All holds use the kRayFader bit, so a
 * hold by the other fader on the same object survives a release here. Disabling the component
 * releases what it still holds.
 */
#include "core/camera/collision_handling.h"

#include <algorithm>

#include "core/camera/occluder_fades.h"
#include "core/game_manager.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/vcam/virtual_camera_base.h"

namespace {
// What an occluder's colour keeps of its alpha while the ray passes through it.
constexpr float kOccluderAlpha = 0.4f;

// Compares the object each handle resolves to, so `object` must not be null: a handle that
// resolves to null would then count as a match.
bool Holds(const std::vector<engine::Handle<engine::SceneObject>>& list,
           const engine::SceneObject* object) {
    return std::any_of(list.begin(), list.end(), [&](const auto& h) { return h.Get() == object; });
}
}  // namespace

void CollisionHandling::SetMaterialRenderingMode(engine::Material& material, RenderingMode mode) {
    engine::ApplyRenderingMode(material, mode);
}

bool CollisionHandling::IsOccluder(const engine::SceneObject& object) const {
    return object.Name() != "Plane" && object.Name() != "Cube";
}

void CollisionHandling::LateUpdate() {
    // The swap has to come before the clear: it moves last frame's list into the buffer, and the
    // clear then discards the older one. Without a hero the new list stays empty, so everything
    // faded last frame is released below.
    bufferOfCollideredObjects.swap(collideredObjects);
    collideredObjects.clear();
    engine::SceneObject* hero = player_Transform.Get();
    if (!hero) hero = BaseMonoManager::GameManager::Instance()->Player();
    if (hero) {
        const glm::vec3 from = hero->Transform().Position() + glm::vec3(0.0f, rayHeight, 0.0f);
        const glm::vec3 towards = Transform().Position() - from;
        const float length = glm::length(towards);
        // With the camera exactly on the ray's start there is no direction to normalise, and
        // dividing by zero would give an invalid one.
        if (length > 0.0f) {
            engine::PhysicsWorld::Of(GetWorld())
                .RaycastAll(from, towards / length, hits_, length, engine::LayerMask::kEverything,
                            engine::QueryTriggers::Ignore);
            for (const engine::RaycastHit& hit : hits_) {
                engine::SceneObject* object = hit.collider ? &hit.collider->Object() : nullptr;
                if (!object || object == hero || !IsOccluder(*object)) continue;
                // An object can be hit through several colliders but is listed once.
                if (!Holds(collideredObjects, object)) collideredObjects.emplace_back(object);
            }
        }
    }
    auto& fades = CameraRig::OccluderFades::Of(GetWorld());
    // Last frame's occluders that the ray left get their own materials back; those destroyed
    // since are gone from the registry too.
    fades.DropDestroyed();
    for (const auto& previous : bufferOfCollideredObjects) {
        engine::SceneObject* object = previous.Get();
        if (object && !Holds(collideredObjects, object))
            fades.Restore(*object, CameraRig::kRayFader);
    }
    // Runs every frame for objects that stay in the way; Fade returns the existing entry then, so
    // materials are not cloned again.
    for (const auto& current : collideredObjects) {
        CameraRig::FadedOccluder* faded =
            fades.Fade(*current.Get(), CameraRig::kRayFader, RenderingMode::Transparent);
        // An object with nothing to fade stays listed and is tried again next frame; its later
        // Restore finds no entry and does nothing.
        if (!faded) continue;
        for (auto& slot : faded->slots) {
            for (auto& copy : slot.copies) {
                // Alpha is set, not multiplied: (1, 0.5, 0, 1) becomes (1, 0.5, 0, 0.4), and an
                // alpha of 0.2 would rise to 0.4.
                glm::vec4 colour = copy->Color();
                colour.a = kOccluderAlpha;
                copy->SetColor(colour);
            }
        }
    }
}

void CollisionHandling::OnDisable() {
    auto& fades = CameraRig::OccluderFades::Of(GetWorld());
    // The buffer needs no pass of its own: LateUpdate already released its objects that are not in
    // this list too.
    for (const auto& current : collideredObjects)
        if (engine::SceneObject* object = current.Get())
            fades.Restore(*object, CameraRig::kRayFader);
    collideredObjects.clear();
    bufferOfCollideredObjects.clear();
}

void CollisionHandling::Describe(engine::TypeBuilder<CollisionHandling>& t) {
    // After the camera brain has placed the camera for this frame.
    t.Name("CollisionHandling").UpdateOrder(engine::kCameraBrainUpdateOrder + 1);
    t.Field("player_Transform", &CollisionHandling::player_Transform)
        .Field("rayHeight", &CollisionHandling::rayHeight)
        .Range(0, 10);
}
