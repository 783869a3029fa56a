/*
 * Implements the component base mostly by passing calls on to the scene object and to the world's
 * invoke queue and routine scheduler. object_ and type_ are null during construction, so calls
 * that go through them, such as Transform, GetWorld or Invoke, must wait until the component is
 * attached. Delayed calls are looked up by name in the type description before they are queued, so
 * a wrong name is logged at the call and nothing is queued.
 */
#include "platform/engine/component.h"

#include "platform/engine/invoke_queue.h"
#include "platform/engine/log.h"
#include "platform/engine/routine_scheduler.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/world.h"

namespace engine {
namespace {

// The method a delayed call names, or null (logged) when the type has no method of that name.
const MethodInfo* InvokableMethod(const Component& owner, const TypeInfo& type, MethodName method) {
    const MethodInfo* m = type.FindMethod(method);
    if (!m) {
        Log::Error("delayed call of {} on \"{}\": {} has no callable method of that name",
                   method.text, owner.Object().Name(), type.Name());
    }
    return m;
}

}  // namespace

// The slot is held from construction to destruction and is what weak handles to this component
// refer to.
Component::Component() : slot_(detail::AcquireSlot(this)) {}

Component::~Component() {
    detail::ReleaseSlot(slot_);
}

engine::Transform& Component::Transform() const {
    return object_->Transform();
}

World& Component::GetWorld() const {
    return object_->GetWorld();
}

bool Component::IsDestroyPending() const {
    // object_ is tested because a component may not be attached yet.
    return destroyPending_ || (object_ && object_->IsDestroyPending());
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Outside a world just the flag is stored; inside one, the world works out whether the
    // effective state changed.
    if (object_ && object_->inWorld_) object_->GetWorld().RefreshComponent(*this);
}

bool Component::CompareTag(std::string_view tag) const {
    return object_->CompareTag(tag);
}

void Component::SendMessage(MethodName method, MessageArg arg) const {
    object_->SendMessage(method, arg);
}

void Component::SendMessageUpwards(MethodName method, MessageArg arg) const {
    object_->SendMessageUpwards(method, arg);
}

void Component::Invoke(MethodName method, float seconds) {
    if (const MethodInfo* m = InvokableMethod(*this, *type_, method)) {
        GetWorld().Invokes().Add(*this, *m, seconds, 0, false);
    }
}

void Component::InvokeRepeating(MethodName method, float delay, float rate) {
    if (const MethodInfo* m = InvokableMethod(*this, *type_, method)) {
        GetWorld().Invokes().Add(*this, *m, delay, rate, true);
    }
}

void Component::CancelInvoke(MethodName method) {
    GetWorld().Invokes().Cancel(*this, method.hash);
}

void Component::CancelInvoke() {
    // A hash of 0 stands for every method of this component, here and in IsInvoking.
    GetWorld().Invokes().Cancel(*this, 0);
}

bool Component::IsInvoking(MethodName method) const {
    return GetWorld().Invokes().Pending(*this, method.hash);
}

bool Component::IsInvoking() const {
    return GetWorld().Invokes().Pending(*this, 0);
}

RoutineId Component::StartRoutine(Routine routine) {
    if (!routine.Valid()) return {};
    // The object's active state is tested, not enabled_, so a disabled component on an active
    // object can still start a routine.
    if (!object_ || !object_->ActiveInHierarchy() || destroyed_) {
        Log::Warn("routine of {} on \"{}\" not started: the object is inactive", type_->Name(),
                  object_ ? object_->Name() : std::string());
        return {};
    }
    return GetWorld().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) {
    detail::RoutineScheduler& routines = GetWorld().Routines();
    // An id that belongs to another component is ignored, so a component cannot stop a routine it
    // does not own.
    if (routines.Owner(id) == this) routines.Stop(id);
}

void Component::StopAllRoutines() {
    GetWorld().Routines().StopAll(*this);
}

}  // namespace engine
