#include "heroes/magic_fit.h"

#include "platform/engine/scene_object.h"
#include "platform/physics/collider.h"

void MagicFit::Describe(engine::TypeBuilder<MagicFit>& t) {
    t.Name("MagicFit").Field("attack", &MagicFit::attack);
}

// The step a collider comes in is its first step inside, so it counts as the following ones.
void MagicFit::OnTriggerEnter(engine::Collider& other) {
    Count(other);
}

void MagicFit::OnTriggerStay(engine::Collider& other) {
    Count(other);
}

void MagicFit::Count(engine::Collider& other) {
    if (!other.CompareTag("Enemy") && !other.CompareTag("Car")) return;
    attack += 1.0f;
    if (attack <= kStepsPerHit) return;
    attack = 0.0f;
    other.Object().SendMessage("BeAttack", kDamage);
}
