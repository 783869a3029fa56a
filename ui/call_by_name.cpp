/*
 * Reaches components by their registered type name, so that callers need not include the
 * component's class. Both entry points search the object tree for the first match, check that the
 * method or field exists, and only then call or write through the type information. A miss is
 * reported as a content warning and returned as false, never thrown.
 */
#include "ui/call_by_name.h"

#include <exception>

#include <nlohmann/json.hpp>

#include "platform/engine/log.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/type_info.h"
#include "platform/engine/world.h"

namespace {

// Depth first: an object's own components are tried before its children, and one child's whole
// subtree before the next child.
engine::Component* FindByTypeName(engine::SceneObject& object, std::string_view typeName) {
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        engine::Component* c = object.ComponentAt(i);
        if (c->Type().Name() == typeName) return c;
    }
    for (engine::Transform* child : object.Transform().Children()) {
        if (engine::Component* c = FindByTypeName(child->Object(), typeName)) return c;
    }
    return nullptr;
}

// The component, or null with one warning naming what it was wanted for.
engine::Component* Require(engine::SceneObject& root, std::string_view typeName,
                           std::string_view what) {
    engine::Component* component = FindByTypeName(root, typeName);
    if (!component) {
        root.GetWorld().ReportContent(
            fmt::format("{} has no {} for {}", engine::ObjectPath(root), typeName, what), false);
    }
    return component;
}

void Warn(const engine::Component& c, std::string_view typeName, std::string_view what) {
    c.GetWorld().ReportContent(
        fmt::format("{} on {} {}", typeName, engine::ObjectPath(c.Object()), what), false);
}

}  // namespace

bool CallComponentMethod(engine::SceneObject& root, std::string_view typeName,
                         engine::MethodName method, engine::MessageArg arg) {
    engine::Component* component = Require(root, typeName, method.text);
    if (!component) return false;
    const engine::MethodInfo* m = component->Type().FindMethod(method);
    // The entry found must also carry the requested text; one with a different name counts as a
    // miss, so a wrong method is not called.
    if (!m || m->name != method.text) {
        Warn(*component, typeName, fmt::format("has no method {}", method.text));
        return false;
    }
    return m->Call(component->ReflectedSelf(), component, arg);
}

bool SetComponentField(engine::SceneObject& root, std::string_view typeName, std::string_view field,
                       const nlohmann::json& value) {
    engine::Component* component = Require(root, typeName, field);
    if (!component) return false;
    // Checked before reading, so an unknown field gets its own warning instead of passing through
    // ReadFields.
    if (!component->Type().FindField(field)) {
        Warn(*component, typeName, fmt::format("has no field {}", field));
        return false;
    }
    try {
        engine::ReadContext ctx;
        // The value is wrapped as an object with one key, such as {"normalSkillType": 1}, because
        // ReadFields takes named fields; an exception it throws becomes a warning and false.
        engine::ReadFields(component->Type(), nlohmann::json{{std::string(field), value}},
                           component->ReflectedSelf(), ctx);
    } catch (const std::exception& e) {
        Warn(*component, typeName,
             fmt::format("refuses {} for {}: {}", value.dump(), field, e.what()));
        return false;
    }
    return true;
}
