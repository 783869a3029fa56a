/*
 * Gives homing shots their common parts: finding the goal, turning to it, and the burst that ends
 * the flight. FetchParts must come first, since Explode and ShowBody work on what it stores.
 */
#include "enemies/projectiles/guided_shot.h"

#include "enemies/projectiles/projectile_fx.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/components/mesh_renderer.h"
#include "platform/tween/tween.h"

void GuidedShot::FetchParts() {
    body_ = GetComponent<engine::Rigidbody>();
    collider_ = GetComponent<engine::Collider>();
    if (engine::Transform* child = Transform().Child(1)) {
        visual_ = &child->Object();
        mesh_ = visual_->GetComponentInChildren<engine::MeshRenderer>(true);
    }
    if (!body_) Projectiles::ReportMissing(*this, "it has no Rigidbody to fly with");
    if (!mesh_) Projectiles::ReportMissing(*this, "its child 1 has no MeshRenderer to show");
}

bool GuidedShot::Goal(glm::vec3& goal) const {
    if (engine::SceneObject* t = target.Get()) {
        goal = t->Transform().Position();
        return true;
    }
    goal = targetPos;
    // Tells a target that was not given from one that was given and is gone: both leave Get()
    // null, but only the first returns true and sends the shot to targetPos.
    return target.IsUnset();
}

void GuidedShot::TurnTo(const glm::vec3& goal, float seconds) {
    engine::Tween::Rotate(Object(), engine::LookRotation(goal - Transform().Position()), seconds);
}

void GuidedShot::Explode() {
    burst_ = true;
    Projectiles::SetChildActive(Object(), 0, true);
    Projectiles::SetChildActive(Object(), 2, false);
    Projectiles::StopAndRemove(body_);
    // The body is gone after StopAndRemove; the Steer routines check this pointer before each push
    // and so stop pushing.
    body_ = nullptr;
    ShowBody(false);
}

void GuidedShot::ShowBody(bool show) {
    if (visual_) Projectiles::ShowMeshes(*visual_, show);
}
