/*
 * Moves an object between the world and a hero's hand by switching its physics and its parent.
 * NearestGrabbable picks a candidate, Hold hangs it on the hand, where OnlyChild can find it
 * again, and Throw begins with Release, which gives it back to the simulation. No record of the
 * held object is kept here: the parent link is the state, and ArticalTag's isGrabable decides what
 * may be picked.
 */
#include "heroes/held_thing.h"

#include "core/game_manager.h"
#include "enemies/artical_tag.h"
#include "heroes/thrown_thing.h"
#include "platform/anim/animator.h"
#include "platform/anim/human_bone.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/batch_lift.h"
#include "platform/render/components/mesh_renderer.h"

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

// A still prop starts to move: it stops counting as still geometry first, so that the parts
// taken out of their batches draw as moving renderers.
void Unbatch(engine::SceneObject& thing) {
    if (!thing.IsStatic()) return;
    thing.SetStatic(false, true);
    std::vector<engine::MeshRenderer*> renderers;
    thing.GetComponentsInChildren(renderers, true);
    engine::BatchLift& batches = engine::BatchLift::Of(thing.GetWorld());
    for (engine::MeshRenderer* r : renderers) batches.Lift(*r);
}

}  // namespace

void Hold(engine::SceneObject& thing, engine::SceneObject& hand, const glm::vec3& localPos) {
    Unbatch(thing);
    SetPhysics(thing, false);
    thing.Transform().SetParent(&hand.Transform(), false);
    thing.Transform().SetLocalPosition(localPos);
    if (auto* tag = thing.GetComponent<ArticalTag>()) {
        // Release does not set this back, so a thing once held stays out of NearestGrabbable's
        // choice unless other code marks it grabbable again.
        tag->isGrabable = false;
        thing.Transform().SetLocalEulerAngles(tag->catchRotateOff);
        thing.Transform().SetLocalScale(tag->catchScaleOff);
    }
    auto* manager = BaseMonoManager::GameManager::Instance();
    manager->RemoveEnemy(&thing);
    manager->RemoveCar(&thing);
    thing.SendMessage("BeHeld", true);
}

void Release(engine::SceneObject& thing) {
    thing.Transform().SetParent(nullptr, true);
    // The body has to exist and be set up before SetPhysics runs, because that looks it up and
    // enables it ahead of the colliders.
    auto* body = thing.GetComponent<engine::Rigidbody>();
    if (!body) body = thing.AddComponent<engine::Rigidbody>();
    body->isKinematic = false;
    body->useGravity = true;
    body->constraints = 0;
    SetPhysics(thing, true);
    thing.SendMessage("BeHeld", false);
}

void Throw(engine::SceneObject& thing, engine::SceneObject& thrower, const glm::vec3& force,
           float lifetime) {
    // Release leaves a Rigidbody on the thing in every case, which is why the push below uses it
    // without a null check.
    Release(thing);
    auto* thrown = thing.GetComponent<ThrownThing>();
    if (!thrown) thrown = thing.AddComponent<ThrownThing>();
    thrown->PassThrough(thrower);
    // The push is tuned for a light prop; heavy things would barely leave the hand.
    thing.GetComponent<engine::Rigidbody>()->AddForce(force, engine::ForceMode::Acceleration);
    if (auto* tag = thing.GetComponent<ArticalTag>()) tag->isFit = true;
    thing.GetWorld().Destroy(&thing, lifetime);
}

engine::SceneObject* NearestGrabbable(engine::World& world, const engine::SceneObject& self,
                                      const glm::vec3& from, float reach,
                                      std::vector<ArticalTag*>& scratch) {
    scratch.clear();
    world.FindObjectsOfType(scratch);
    engine::SceneObject* best = nullptr;
    // Starting at the reach lets one test serve for both range and nearest. With reach 3 and
    // distances 2.5, 4 and 2.5, the first is taken, 4 is refused and the last replaces the first,
    // since a tie goes to the later one.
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

// Call it while `thing` still hangs under its owner: Hold moves it below the hand, and the message
// would then climb through the hand's ancestors instead.
void TearOff(engine::SceneObject& thing) {
    thing.SendMessageUpwards("BeAttackTerminates");
}

}  // namespace HeldThing
