/*
 * Brings a component in line with what its type declares: field rules first, then the bindings.
 * ApplyContract works through the TypeInfo on the raw object behind the component and turns rule
 * issues into content reports. Each binding gets a starting object here, found by path, by name or
 * simply the component's own object, and its bind function does the rest; MissingTarget words a
 * failure.
 */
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
    // Only Child and Named can lack the object itself; for the other kinds `found` is the
    // component's own object.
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

}  // namespace

void ApplyContract(Component& c) {
    const TypeInfo& type = c.Type();
    void* self = c.ReflectedSelf();
    SceneObject& object = c.Object();
    std::vector<FieldRuleIssue> issues;
    ApplyFieldRules(type, self, true, issues);
    for (const FieldRuleIssue& issue : issues) {
        c.GetWorld().ReportContent(fmt::format("\"{}\": {}.{} {}", ObjectPath(object), type.Name(),
                                               issue.field->name, issue.message),
                                   !issue.corrected);
    }
    for (const BindingInfo& b : type.Bindings()) {
        SceneObject* found = &object;
        if (b.kind == BindingKind::Child) found = object.FindChild(b.path);
        if (b.kind == BindingKind::Named) found = c.GetWorld().Find(b.path);
        // An optional binding is resolved like any other, only its failure goes unreported.
        // `found` may be null here, so bind has to cope with null.
        if (b.bind(b.Get(self), found, b.kind) || !b.required) continue;
        const std::string member = b.name.empty() ? std::string() : "." + b.name;
        c.GetWorld().ReportContent(
            fmt::format("\"{}\": {}{}: {}; it stays empty", ObjectPath(object), type.Name(), member,
                        MissingTarget(b, found)),
            true);
    }
}

}  // namespace engine::detail
