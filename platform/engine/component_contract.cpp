#include "platform/engine/component_contract.h"

#include "platform/engine/log.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/world.h"

#include <fmt/format.h>

namespace engine::detail {
namespace {

// What a failed binding lacked, e.g. `no child "Canvas/HpFile"`.
std::string MissingTarget(const BindingInfo& b, const SceneObject* found) {
    const std::string target = b.targetName();
    switch (b.kind) {
        case BindingKind::Child:
            return found ? fmt::format("the child \"{}\" has no {}", b.path, target)
                         : fmt::format("no child \"{}\"", b.path);
        case BindingKind::Named:
            return found ? fmt::format("the object \"{}\" has no {}", b.path, target)
                         : fmt::format("no active object named \"{}\"", b.path);
        case BindingKind::Sibling:
            return fmt::format("no {} on the object", target);
        case BindingKind::InChildren:
            return fmt::format("no {} on the object or below it", target);
        case BindingKind::InParent:
            return fmt::format("no {} on the object or above it", target);
    }
    return {};
}

void ClampField(Component& c, const FieldInfo& f, void* self) {
    double was = 0;
    if (!f.rules.clamp(f.Get(self), f.rules.min, f.rules.max, &was)) return;
    WriteContext writing;
    const std::string text = f.ops->write(f.Get(self), writing).dump();
    c.GetWorld().ReportContent(
        fmt::format("\"{}\": {}.{} is {}, outside {}..{}; clamped to {}", ObjectPath(c.Object()),
                    c.Type().Name(), f.name, was, f.rules.min, f.rules.max, text),
        false);
}

}  // namespace

void ApplyContract(Component& c) {
    const TypeInfo& type = c.Type();
    void* self = c.ReflectedSelf();
    SceneObject& object = c.Object();
    for (const FieldInfo& f : type.Fields()) {
        if (f.rules.hasRange) ClampField(c, f, self);
    }
    for (const BindingInfo& b : type.Bindings()) {
        SceneObject* found = &object;
        if (b.kind == BindingKind::Child) found = object.FindChild(b.path);
        if (b.kind == BindingKind::Named) found = c.GetWorld().Find(b.path);
        if (b.bind(b.Get(self), found, b.kind) || !b.required) continue;
        const std::string member = b.name.empty() ? std::string() : "." + b.name;
        c.GetWorld().ReportContent(
            fmt::format("\"{}\": {}{}: {}; it stays empty", ObjectPath(object), type.Name(), member,
                        MissingTarget(b, found)),
            true);
    }
    for (const FieldInfo& f : type.Fields()) {
        if (!f.rules.mustNotBeEmpty || !f.rules.isEmpty(f.Get(self))) continue;
        c.GetWorld().ReportContent(
            fmt::format("\"{}\": {}.{} must not be empty", ObjectPath(object), type.Name(), f.name),
            true);
    }
}

}  // namespace engine::detail
