/*
 * Keeps one slot, BeGrabable, for the object a grab could take next: a later arrival replaces the
 * earlier one, and the object already held is ignored.
 */
#include "heroes/hold_game_object.h"

#include "core/event_center.h"
#include "enemies/artical_tag.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/collider.h"

namespace {

// The object whose ArticalTag makes `collider` grabbable (its own or an ancestor's), or null.
engine::SceneObject* GrabbableOf(const engine::Collider& collider) {
    ArticalTag* tag = collider.Object().GetComponentInParent<ArticalTag>();
    return tag && tag->isGrabable ? &tag->Object() : nullptr;
}

}  // namespace

void HoldGameObject::OnTriggerEnter(engine::Collider& other) {
    engine::SceneObject* thing = GrabbableOf(other);
    if (!thing || thing == HasGrabable.Get()) return;
    BeGrabable = thing;
    EventCenter::Broadcast(EventCentType::COUCH, true);
}

void HoldGameObject::OnTriggerExit(engine::Collider& other) {
    ArticalTag* tag = other.Object().GetComponentInParent<ArticalTag>();
    // An exit clears the slot just when the leaving object is the remembered one, so with two
    // objects inside, the first one leaving sends no COUCH false for the second.
    if (!tag || BeGrabable != &tag->Object()) return;
    BeGrabable = nullptr;
    EventCenter::Broadcast(EventCentType::COUCH, false);
}

void HoldGameObject::Describe(engine::TypeBuilder<HoldGameObject>& t) {
    t.Name("HoldGameObject");
}
