/*
 * Fills in the tables that describe types and enumerations, then uses them to read, write, copy,
 * visit and check objects known only by address. The Add and Set calls run first: each stores its
 * entry and keeps the derived state, such as the contract flag or the method table, in step.
 * Afterwards the free functions loop over a type's fields, get each address through Get and hand
 * it to that field's ops or rules.
 */
#include "platform/engine/type_info.h"

#include "platform/engine/log.h"
#include "platform/engine/type_builder.h"

#include <cxxabi.h>
#include <fmt/format.h>

#include <cstdlib>
#include <memory>

namespace engine {

nlohmann::json WriteContext::WriteRef(const HandleBase&, const RefTarget&) {
    return nullptr;
}

const FieldInfo* TypeInfo::FindField(std::string_view name) const {
    for (const FieldInfo& f : fields_) {
        if (f.name == name) return &f;
    }
    return nullptr;
}

// A replaced field keeps its index and place in the order but loses the base field's rules, since
// the whole entry is overwritten. Adding may move the vector, so pointers from FindField don't
// outlive it.
size_t TypeInfo::AddField(FieldInfo field) {
    if (field.ops->visit) hasReferences_ = true;
    for (size_t i = 0; i < fields_.size(); ++i) {
        if (fields_[i].name == field.name) {  // a subclass redescribes a base field
            fields_[i] = std::move(field);
            return i;
        }
    }
    fields_.push_back(std::move(field));
    return fields_.size() - 1;
}

// The index must come from AddField; it is not checked.
void TypeInfo::SetFieldRules(size_t index, const FieldRules& rules) {
    fields_[index].rules = rules;
    if (rules.Any()) hasContract_ = true;
}

size_t TypeInfo::AddBinding(BindingInfo binding) {
    hasContract_ = true;
    bindings_.push_back(std::move(binding));
    return bindings_.size() - 1;
}

void TypeInfo::SetBindingOptional(size_t index) {
    bindings_[index].required = false;
}

void TypeInfo::AddMethod(MethodInfo method) {
    for (MethodInfo& m : methods_) {
        // Compared by hash because LookUpMethod compares nothing else.
        if (m.hash == method.hash) {  // a subclass replaces a base method of the same name
            m = std::move(method);
            RebuildIndex();
            return;
        }
    }
    methods_.push_back(std::move(method));
    RebuildIndex();
}

const MethodInfo* TypeInfo::EmptyMethodTable() {
    static const MethodInfo empty[1] = {};
    return empty;
}

// Slots hold copies, so any change to methods_ needs a rebuild, which also invalidates pointers
// from FindMethod.
void TypeInfo::RebuildIndex() {
    size_t size = 4;
    while (size < methods_.size() * 2) size *= 2;
    // At least half the slots stay free, which is what ends a probe for an absent hash: 3 methods
    // give size 8 and mask 7.
    table_.assign(size, MethodInfo{});
    tableMask_ = size - 1;
    for (const MethodInfo& m : methods_) {
        // With mask 7, hash 13 starts at slot 5 and moves to 6 if that is taken, wrapping from 7
        // to 0.
        size_t i = m.hash & tableMask_;
        while (table_[i].invoke) i = (i + 1) & tableMask_;
        table_[i] = m;
    }
}

const EnumInfo::Member* EnumInfo::FindName(std::string_view name) const {
    for (const Member& m : members_) {
        if (m.name == name) return &m;
    }
    return nullptr;
}

const EnumInfo::Member* EnumInfo::FindValue(int64_t value) const {
    for (const Member& m : members_) {
        if (m.value == value) return &m;
    }
    return nullptr;
}

std::string EnumInfo::MemberList() const {
    std::string list;
    for (const Member& m : members_) {
        if (!list.empty()) list += ", ";
        list += m.name;
    }
    return list;
}

std::string ReadableTypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    // Falls back to the raw type name when demangling fails.
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    for (size_t pos; (pos = name.find("::")) != std::string::npos;) name.replace(pos, 2, ".");
    return name;
}

void ReadFields(const TypeInfo& type, const nlohmann::json& json, void* self, ReadContext& ctx) {
    if (!json.is_object()) ctx.at.Expected("record " + type.Name() + " (object)", json);
    for (auto it = json.begin(); it != json.end(); ++it) {
        const FieldInfo* field = type.FindField(it.key());
        if (!field) {
            std::string known;
            for (const FieldInfo& f : type.Fields()) known += (known.empty() ? "" : ", ") + f.name;
            ctx.at.Fail("unknown field \"" + it.key() + "\" of " + type.Name() +
                        (known.empty() ? " (it has no fields)" : " (fields: " + known + ")"));
        }
        PathScope scope(ctx.at, std::string_view(it.key()));
        field->ops->read(it.value(), field->Get(self), ctx);
    }
}

nlohmann::json WriteFields(const TypeInfo& type, const void* self, WriteContext& ctx) {
    nlohmann::json out = nlohmann::json::object();
    for (const FieldInfo& f : type.Fields()) out[f.name] = f.ops->write(f.Get(self), ctx);
    return out;
}

void CopyFields(const TypeInfo& type, void* dst, const void* src) {
    for (const FieldInfo& f : type.Fields()) f.ops->copy(f.Get(dst), f.Get(src));
}

void VisitFields(const TypeInfo& type, void* self, RefVisitor& visitor) {
    for (const FieldInfo& f : type.Fields()) {
        if (!f.ops->visit) continue;
        // Push and Pop both test tracksPath, so a visitor must not change it during a visit.
        if (visitor.tracksPath) visitor.at.Push(std::string_view(f.name));
        f.ops->visit(f.Get(self), visitor);
        if (visitor.tracksPath) visitor.at.Pop();
    }
}

void ApplyFieldRules(const TypeInfo& type, void* self, bool references,
                     std::vector<FieldRuleIssue>& out) {
    for (const FieldInfo& f : type.Fields()) {
        const FieldRules& r = f.rules;
        double was = 0;
        // clamp changes the field in place, so the write below reports the stored result: 40 in
        // 1..10 gives "is 40, outside 1..10; clamped to 10".
        if (r.hasRange && r.clamp(f.Get(self), r.min, r.max, &was)) {
            WriteContext writing;
            // The issue points into the type's own field list, so it is valid only while that list
            // is unchanged.
            out.push_back({&f,
                           fmt::format("is {}, outside {}..{}; clamped to {}", was, r.min, r.max,
                                       f.ops->write(f.Get(self), writing).dump()),
                           true});
        }
        // Required counts only when the caller passes references, as handles are still empty
        // before they are resolved; nonEmpty is checked on every call.
        if ((r.nonEmpty || (references && r.required)) && r.isEmpty(f.Get(self)))
            out.push_back({&f, "must not be empty", false});
    }
}

namespace detail {

// Without an owner the routine is not started and is destroyed on return.
void StartReturnedRoutine(Component* owner, Routine routine) {
    if (owner) owner->StartRoutine(std::move(routine));
}

}  // namespace detail
}  // namespace engine
