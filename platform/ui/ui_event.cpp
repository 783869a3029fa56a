/*
 * Runs the handlers of a UI event: first the calls stored as data, which are found by name through
 * reflection, then the functions added in code. InvokeCall and CheckCalls both go through Bind, so
 * the check applies the same binding rules as a real run. Nothing found by Bind is kept between
 * runs, so each run looks at the target as it is at that moment.
 */
#include "platform/ui/ui_event.h"

#include "platform/engine/log.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/world.h"

namespace engine::ui {
namespace {

ArgKind KindOf(CallArgument a) {
    switch (a) {
        case CallArgument::None:
            return ArgKind::None;
        case CallArgument::Int:
            return ArgKind::Int;
        case CallArgument::Float:
            return ArgKind::Float;
        case CallArgument::Bool:
            return ArgKind::Bool;
        case CallArgument::String:
            return ArgKind::String;
    }
    // Reached only by a value outside the enum, which then counts as passing no argument.
    return ArgKind::None;
}

// The component and method a call names, or null with the reason.
const MethodInfo* Bind(const PersistentCall& call, Component*& component, std::string& why) {
    SceneObject* target = call.target.Get();
    if (!target) {
        why = "has no target object";
        return nullptr;
    }
    // The loop stops once this is set, so it has to start as null. Names must match exactly, and
    // of two components with the same type name the first is used.
    component = nullptr;
    for (size_t i = 0; i < target->ComponentCount() && !component; ++i) {
        if (target->ComponentAt(i)->Type().Name() == call.component)
            component = target->ComponentAt(i);
    }
    if (!component) {
        why = fmt::format("target {} has no component {}", ObjectPath(*target), call.component);
        return nullptr;
    }
    const MethodInfo* m = component->Type().FindMethod(MethodName(call.method));
    // The name is compared again after the lookup, so a result with a different name counts as not
    // found.
    if (!m || m->name != call.method) {
        why = fmt::format("{} on {} has no method {}", call.component, ObjectPath(*target),
                          call.method);
        return nullptr;
    }
    // The exception for numbers works one way: an Int call binds to a Float method, but a Float
    // call does not bind to an Int method.
    const ArgKind given = KindOf(call.argument);
    // The argument must be what the method takes (an int also serves a float).
    if (!(given == m->param || (m->param == ArgKind::Float && given == ArgKind::Int))) {
        why = fmt::format("{}.{} takes {}, the call passes {}", call.component, call.method,
                          ArgKindName(m->param), ArgKindName(given));
        return nullptr;
    }
    return m;
}

}  // namespace

void DescribeEnum(EnumBuilder<CallArgument>& e) {
    e.Name("UI.CallArgument")
        .Value("None", CallArgument::None)
        .Value("Int", CallArgument::Int)
        .Value("Float", CallArgument::Float)
        .Value("Bool", CallArgument::Bool)
        .Value("String", CallArgument::String);
}

// All four value fields are registered whatever the argument kind; InvokeCall reads only the one
// that the kind selects.
void PersistentCall::Describe(TypeBuilder<PersistentCall>& t) {
    t.Name("UI.PersistentCall")
        .Field("target", &PersistentCall::target)
        .Field("component", &PersistentCall::component)
        .Field("method", &PersistentCall::method)
        .Field("argument", &PersistentCall::argument)
        .Field("intValue", &PersistentCall::intValue)
        .Field("floatValue", &PersistentCall::floatValue)
        .Field("boolValue", &PersistentCall::boolValue)
        .Field("stringValue", &PersistentCall::stringValue);
}

// Binds first and builds the argument only on success. Once bound, the result is whatever the
// method's Call returns.
bool InvokeCall(const PersistentCall& call, std::string* why) {
    Component* component = nullptr;
    std::string reason;
    const MethodInfo* m = Bind(call, component, reason);
    if (!m) {
        if (why) *why = reason;
        return false;
    }
    // Stays default-constructed for a call without an argument.
    MessageArg arg;
    switch (call.argument) {
        case CallArgument::None:
            break;
        case CallArgument::Int:
            // The value keeps the call's own kind: no conversion to float is made here, even when
            // the method takes one.
            arg = MessageArg(call.intValue);
            break;
        case CallArgument::Float:
            arg = MessageArg(call.floatValue);
            break;
        case CallArgument::Bool:
            arg = MessageArg(call.boolValue);
            break;
        case CallArgument::String:
            arg = MessageArg(call.stringValue);
            break;
    }
    return m->Call(component->ReflectedSelf(), component, arg);
}

void UiEvent::Invoke() const {
    // The result is ignored, so a call that does not bind does not stop the ones after it.
    for (const PersistentCall& call : calls) InvokeCall(call);
    // A handler may change the list (a panel rewiring its buttons): run a copy's worth.
    const size_t n = listeners_.size();
    // The count is taken before the first handler, so handlers appended meanwhile wait for the
    // next Invoke; the test against the current size ends the loop early if the list has become
    // shorter.
    for (size_t i = 0; i < n && i < listeners_.size(); ++i) {
        // Calling an empty std::function would throw, so empty entries are passed over.
        if (listeners_[i]) listeners_[i]();
    }
}

// Binds every call without running it, and goes on after a failure so that one pass reports all
// the bad ones.
bool UiEvent::CheckCalls(const Component& owner, std::string_view eventName) const {
    bool ok = true;
    for (size_t i = 0; i < calls.size(); ++i) {
        Component* component = nullptr;
        std::string why;
        if (Bind(calls[i], component, why)) continue;
        ok = false;
        // The call number in the message is the index in the list, counted from 0.
        owner.GetWorld().ReportContent(
            fmt::format("{}: {} {} call {} ({}.{}) {}", ObjectPath(owner.Object()),
                        owner.Type().Name(), eventName, i, calls[i].component, calls[i].method,
                        why),
            true);
    }
    return ok;
}

}  // namespace engine::ui
