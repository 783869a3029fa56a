#include "enemies/prop_money.h"

#include <vector>

#include "enemies/coin_pay.h"
#include "platform/engine/handle.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/type_builder.h"
#include "platform/engine/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/tween/tween.h"

void Prop_Money::Start() {
    Transform().SetLocalEulerAngles({engine::Random::Range(0.0f, 160.0f),
                                     engine::Random::Range(0.0f, 160.0f),
                                     engine::Random::Range(0.0f, 160.0f)});
    Invoke("TimeOut", kLifetime);
}

void Prop_Money::TimeOut() {
    if (!picked_) GetWorld().Destroy(&Object());
}

void Prop_Money::OnTriggerEnter(engine::Collider& other) {
    // One pick-up per coin: the hero's volumes may enter again while it flies to him.
    if (picked_ || !other.CompareTag("Player")) return;
    // Only the hero's entries are logged: rounds and shell casings pass through coins all the
    // time in a fight.
    engine::Log::Info("Prop_Money: {}", other.Object().Name());
    const glm::vec3 hero = other.Transform().Position();
    if (glm::distance(hero, Transform().Position()) >= pickDis) return;
    picked_ = true;
    // Held still and out of the way while the tween carries it (the body would fall, the
    // solid collider would shove the hero).
    if (auto* body = GetComponent<engine::Rigidbody>()) {
        body->constraints = engine::RigidbodyConstraints::kFreezeAll;
        body->SetVelocity(glm::vec3(0.0f));
        body->SetAngularVelocity(glm::vec3(0.0f));
    }
    std::vector<engine::Collider*> colliders;
    Object().GetComponents(colliders);
    for (engine::Collider* c : colliders)
        if (!c->isTrigger) c->SetEnabled(false);
    engine::Handle<Prop_Money> self(this);
    engine::Tween::Move(Object(), hero, kFlyTime).OnComplete([self] {
        if (Prop_Money* coin = self.Get()) coin->Pay();
    });
    engine::Tween::Scale(Object(), 0.0f, kShrinkTime);
}

void Prop_Money::Pay() {
    std::vector<engine::Collider*> colliders;
    Object().GetComponents(colliders);
    for (engine::Collider* c : colliders) c->SetEnabled(false);
    PayCoins(coinMoney);
    GetWorld().Destroy(&Object());
}

void Prop_Money::Describe(engine::TypeBuilder<Prop_Money>& t) {
    t.Field("coinMoney", &Prop_Money::coinMoney)
        .Field("pickDis", &Prop_Money::pickDis)
        .Range(0, 1000);
    t.Method("TimeOut", &Prop_Money::TimeOut);
}
