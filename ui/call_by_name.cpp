#include "ui/call_by_name.h"

#include "platform/engine/log.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/type_info.h"
#include "platform/engine/world.h"

namespace {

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

}  // namespace

bool CallComponentMethod(engine::SceneObject& root, std::string_view typeName,
                         engine::MethodName method, engine::MessageArg arg) {
    engine::Component* component = FindByTypeName(root, typeName);
    if (!component) {
        root.GetWorld().ReportContent(fmt::format("{} has no {} to call {} on",
                                                  engine::ObjectPath(root), typeName, method.text),
                                      false);
        return false;
    }
    const engine::MethodInfo* m = component->Type().FindMethod(method);
    if (!m || m->name != method.text) {
        root.GetWorld().ReportContent(
            fmt::format("{} on {} has no method {}", typeName,
                        engine::ObjectPath(component->Object()), method.text),
            false);
        return false;
    }
    return m->Call(component->ReflectedSelf(), component, arg);
}
