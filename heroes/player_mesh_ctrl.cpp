/*
 * Start launches a routine that waits out kDelay and then takes the model out of solid collision.
 * Body and box are looked up separately, so an object lacking one still has the other handled.
 */
#include "heroes/player_mesh_ctrl.h"

#include "platform/anim/animator.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

void PlayerMeshCtrl::Describe(engine::TypeBuilder<PlayerMeshCtrl>& t) {
    t.Name("PlayerMeshCtrl")
        .Field("mesh_Animator", &PlayerMeshCtrl::mesh_Animator)
        .Field("isFire", &PlayerMeshCtrl::isFire);
}

void PlayerMeshCtrl::Start() {
    StartRoutine(DropBody());
}

engine::Routine PlayerMeshCtrl::DropBody() {
    co_await engine::Wait(kDelay);
    if (auto* body = GetComponent<engine::Rigidbody>()) GetWorld().Destroy(body);
    if (auto* box = GetComponent<engine::BoxCollider>()) box->SetTrigger(true);
}
