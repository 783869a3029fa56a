#include "heroes/held_thing.h"

#include "core/game_manager.h"
#include "enemies/artical_tag.h"
#include "platform/anim/animator.h"
#include "platform/anim/human_bone.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace HeldThing {

namespace {

// The body goes on before its colliders and off after them, so that each collider joins
// the body rather than standing alone as static geometry.
void SetPhysics(engine::SceneObject& thing, bool on) {
    std::vector<engine::Collider*> colliders;
    thing.GetComponentsInChildren(colliders, true);
    auto* body = thing.GetComponent<engine::Rigidbody>();
    if (body && on) body->SetEnabled(true);
    for (engine::Collider* c : colliders) c->SetEnabled(on);
    if (body && !on) body->SetEnabled(false);
}

}  // namespace

void Hold(engine::SceneObject& thing, engine::SceneObject& hand, const glm::vec3& localPos) {
    SetPhysics(thing, false);
    thing.Transform().SetParent(&hand.Transform(), false);
    thing.Transform().SetLocalPosition(localPos);
    if (auto* tag = thing.GetComponent<ArticalTag>()) {
        tag->isGrabable = false;
        thing.Transform().SetLocalEulerAngles(tag->catchRotateOff);
        thing.Transform().SetLocalScale(tag->catchScaleOff);
    }
    auto* manager = BaseMonoManager::GameManager::Instance();
    manager->RemoveEnemy(&thing);
    manager->RemoveCar(&thing);
}

void Release(engine::SceneObject& thing) {
    thing.Transform().SetParent(nullptr, true);
    auto* body = thing.GetComponent<engine::Rigidbody>();
    if (!body) body = thing.AddComponent<engine::Rigidbody>();
    body->isKinematic = false;
    body->useGravity = true;
    body->constraints = 0;
    SetPhysics(thing, true);
}

void Throw(engine::SceneObject& thing, const glm::vec3& force, float lifetime) {
    Release(thing);
    thing.GetComponent<engine::Rigidbody>()->AddForce(force);
    if (auto* tag = thing.GetComponent<ArticalTag>()) tag->isFit = true;
    thing.GetWorld().Destroy(&thing, lifetime);
}

engine::SceneObject* NearestGrabbable(engine::World& world, const engine::SceneObject& self,
                                      const glm::vec3& from, float reach,
                                      std::vector<ArticalTag*>& scratch) {
    scratch.clear();
    world.FindObjectsOfType(scratch);
    engine::SceneObject* best = nullptr;
    float bestDistance = reach;
    for (ArticalTag* tag : scratch) {
        if (!tag->isGrabable || !tag->IsActiveAndEnabled()) continue;
        engine::SceneObject& thing = tag->Object();
        if (thing.IsDestroyPending() || thing.Transform().IsChildOf(self.Transform())) continue;
        const float distance = glm::distance(thing.Transform().Position(), from);
        if (distance <= bestDistance) {
            bestDistance = distance;
            best = &thing;
        }
    }
    return best;
}

engine::SceneObject* OnlyChild(engine::SceneObject& hand) {
    const auto& children = hand.Transform().Children();
    return children.size() == 1 ? &children.front()->Object() : nullptr;
}

engine::SceneObject* MakeHandPoint(engine::SceneObject& hero) {
    engine::Animator* anim = hero.GetComponentInChildren<engine::Animator>();
    engine::Transform* hand = anim ? anim->GetBoneTransform(engine::HumanBone::RightHand) : nullptr;
    engine::SceneObject* point = hero.GetWorld().CreateObject("HoldPoint");
    point->Transform().SetParent(hand ? hand : &hero.Transform(), false);
    if (!hand) point->Transform().SetLocalPosition({0.4f, 1.2f, 0.6f});
    return point;
}

void TearOff(engine::SceneObject& thing) {
    thing.SendMessageUpwards("BeAttackTerminates");
}

}  // namespace HeldThing
