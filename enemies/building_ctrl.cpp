#include "enemies/building_ctrl.h"

#include <vector>

#include "core/game_manager.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/type_builder.h"
#include "platform/physics/collider.h"

namespace {

// Whether `object` is `root` or lies below it.
bool IsWithin(const engine::SceneObject* object, const engine::SceneObject* root) {
    for (; object; object = object->Parent())
        if (object == root) return true;
    return false;
}

}  // namespace

void BuildingCtrl::Start() {
    if (!recorded_) Record();
}

void BuildingCtrl::Record() {
    pos_ = Transform().LocalPosition();
    eur_ = Transform().LocalEulerAngles();
    scale_ = Transform().LocalScale();
    blood = kFullBlood;
    recorded_ = true;
}

void BuildingCtrl::Broken() {
    if (!Enabled()) return;  // lying in pieces: nothing left to hit until it stands again
    if (!recorded_) Record();
    blood -= kHitDamage;
    // A new hit restarts the shake from the building's own scale, so overlapping shakes
    // cannot leave it stretched.
    StopShake();
    engine::ShakeSettings shake;
    shake.strength = glm::vec3(0.5f);
    shake.vibrato = 10;
    shake.randomness = 90.0f;
    shake.fadeOut = true;
    shake_ = engine::Tween::ShakeScale(Object(), 0.5f, shake);
    if (blood <= 0) Brokened();
}

void BuildingCtrl::Brokened() {
    if (!Enabled()) return;  // already down: it falls (and pays crime) once
    if (!recorded_) Record();
    // The pieces are children: a shake still running would stretch them as they fall.
    StopShake();
    if (desGroup_) desGroup_->SetActive(true);
    BaseMonoManager::GameManager::Instance()->CirValeChange(1);
    SetColliders(false);
    blood = kFullBlood;
}

void BuildingCtrl::InitPos() {
    if (!recorded_) Record();
    StopShake();
    Transform().SetLocalPosition(pos_);
    Transform().SetLocalEulerAngles(eur_);
    Transform().SetLocalScale(scale_);
    SetColliders(true);
}

void BuildingCtrl::StopShake() {
    if (!shake_.IsActive()) return;
    shake_.Kill();
    Transform().SetLocalScale(scale_);
}

void BuildingCtrl::SetColliders(bool enabled) {
    // The building's own colliders and those of its parts; the pieces keep theirs.
    std::vector<engine::Collider*> colliders;
    Object().GetComponentsInChildren(colliders, true);
    for (engine::Collider* c : colliders)
        if (!IsWithin(&c->Object(), desGroup_)) c->SetEnabled(enabled);
}

void BuildingCtrl::Describe(engine::TypeBuilder<BuildingCtrl>& t) {
    t.Field("blood", &BuildingCtrl::blood);
    t.Child("DesGroup", &BuildingCtrl::desGroup_, "DesGroup");
    t.Method("Broken", &BuildingCtrl::Broken)
        .Method("Brokened", &BuildingCtrl::Brokened)
        .Method("InitPos", &BuildingCtrl::InitPos);
}
