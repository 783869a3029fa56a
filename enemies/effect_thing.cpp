/*
 * Switches its object off on OnEvc and has a delayed call by name to ShowAgain switch it on again.
 */
#include "enemies/effect_thing.h"

#include "platform/engine/scene_object.h"
#include "platform/engine/type_builder.h"

void EffectThing::OnEvc() {
    Object().SetActive(false);
    // Delayed calls keep running while the object is off.
    CancelInvoke("ShowAgain");
    // With the earlier call cancelled, a second event at 4 s moves the return from 10 s to 14 s.
    Invoke("ShowAgain", kBackAfter);
}

void EffectThing::ShowAgain() {
    Object().SetActive(true);
}

void EffectThing::Describe(engine::TypeBuilder<EffectThing>& t) {
    t.Method("OnEvc", &EffectThing::OnEvc).Method("ShowAgain", &EffectThing::ShowAgain);
}
