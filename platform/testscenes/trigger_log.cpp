/*
 * Counts the colliders that enter and leave a trigger and logs both objects' names at each event.
 */
#include "platform/testscenes/trigger_log.h"

#include "platform/engine/log.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/collider.h"

namespace engine {

void TriggerLog::Describe(TypeBuilder<TriggerLog>& t) {
    // No fields are described: the two counters are filled at run time.
    t.Name("TriggerLog");
}

void TriggerLog::OnTriggerEnter(Collider& other) {
    ++enters;
    Log::Info("trigger \"{}\": \"{}\" entered", Object().Name(), other.Object().Name());
}

void TriggerLog::OnTriggerExit(Collider& other) {
    ++exits;
    Log::Info("trigger \"{}\": \"{}\" left", Object().Name(), other.Object().Name());
}

}  // namespace engine
