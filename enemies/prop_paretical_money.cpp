/*
 * Pays its coins when the hero enters its trigger, with no distance check, then lets the object
 * linger for kRemoveAfter before it goes. The paid_ flag and the disabled colliders both keep it
 * from paying again in that time.
 */
#include "enemies/prop_paretical_money.h"

#include <vector>

#include "enemies/coin_pay.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/type_builder.h"
#include "platform/engine/world.h"
#include "platform/physics/collider.h"
#include "platform/render/components/particle_system.h"

void Prop_PareticalMoney::OnTriggerEnter(engine::Collider& other) {
    // Two of the hero's volumes may enter in one step: it pays once.
    if (paid_ || !other.CompareTag("Player")) return;
    paid_ = true;
    std::vector<engine::Collider*> colliders;
    Object().GetComponents(colliders);
    for (engine::Collider* c : colliders) c->SetEnabled(false);
    PayCoins(coinMoney);
    std::vector<engine::ParticleSystem*> emitters;
    Object().GetComponentsInChildren(emitters);
    // Only the emitter components go now, including those on children; their objects stay until
    // the delayed destroy below.
    for (engine::ParticleSystem* p : emitters) GetWorld().Destroy(p);
    GetWorld().Destroy(&Object(), kRemoveAfter);
}

void Prop_PareticalMoney::Describe(engine::TypeBuilder<Prop_PareticalMoney>& t) {
    t.Field("coinMoney", &Prop_PareticalMoney::coinMoney);
}
