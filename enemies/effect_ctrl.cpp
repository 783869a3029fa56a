#include "enemies/effect_ctrl.h"

#include "platform/engine/log.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/type_builder.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

void EffectCtrl::Awake() {
    // A trigger that stands still only meets things that move; with a body it meets all.
    if (!GetComponent<engine::Rigidbody>()) {
        auto* body = Object().AddComponent<engine::Rigidbody>();
        body->isKinematic = true;
        body->useGravity = false;
    }
}

void EffectCtrl::OnTriggerEnter(engine::Collider& other) {
    static constexpr engine::MethodName kBeAttack{"BeAttack"};
    static constexpr engine::MethodName kBroken{"Broken"};
    engine::Log::Info("EffectCtrl {}: {}", Object().Name(), other.Object().Name());
    // A shaken building's collider is built again at its new scale and enters once more.
    for (const engine::Handle<engine::Collider>& h : hit_)
        if (h.Get() == &other) return;
    hit_.emplace_back(&other);
    if (other.CompareTag("Enemy") || other.CompareTag("Vehicle")) {
        other.SendMessage(kBeAttack, idamage);
    } else if (other.CompareTag("BuildingCanBroken")) {
        other.SendMessage(kBroken);
    } else if (other.CompareTag("Car")) {
        other.SendMessage(kBeAttack, 2 * idamage);
    }
}

void EffectCtrl::Describe(engine::TypeBuilder<EffectCtrl>& t) {
    t.Field("idamage", &EffectCtrl::idamage);
}
