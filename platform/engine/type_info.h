#pragma once
// Run-time descriptions of component types, plain records and enumerations: their authored
// fields (for JSON loading, writing and cloning) and callable methods (for object messages,
// delayed calls, animation events and button bindings). Built once per type by TypeBuilder.

#include "platform/engine/handle.h"
#include "platform/engine/load_error.h"
#include "platform/engine/message.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

class Component;
class SceneObject;
class TypeInfo;
class AssetRefBase;

/// Bits of the per-frame hooks that a component type overrides.
enum HookBits : uint32_t {
    kHookUpdate = 1u << 0,
    kHookLateUpdate = 1u << 1,
    kHookFixedUpdate = 1u << 2,
};

/// What a reference field may point at.
struct RefTarget {
    enum class Kind : uint8_t { Object, Component };
    Kind kind = Kind::Object;
    /// For component references: true when a component has the field's type.
    bool (*accepts)(Component*) = nullptr;
    /// For component references: the field's type name, for messages.
    const char* (*typeName)() = nullptr;
};

/// Receives the object, component and asset references met while reading a scene or template;
/// they are resolved once every object exists.
class RefSink {
  public:
    virtual ~RefSink() = default;
    /// A reference to the authored id, to be written into `handle` later.
    virtual void Request(HandleBase& handle, int64_t id, const RefTarget& target,
                         const JsonLocation& at) = 0;
    /// An asset named at `at`, to be checked once the file is read (nothing by default).
    virtual void RequestAsset(const AssetRefBase& /*ref*/, const JsonLocation& /*at*/) {}
};

/// State while reading JSON into fields.
struct ReadContext {
    JsonLocation at;
    /// Where object and component references go; null outside scenes and templates.
    RefSink* refs = nullptr;

    explicit ReadContext(std::string file = {}, RefSink* sink = nullptr)
        : at(std::move(file)), refs(sink) {}
};

/// State while writing fields to JSON.
class WriteContext {
  public:
    virtual ~WriteContext() = default;
    /// The JSON of an object or component reference (null by default).
    virtual nlohmann::json WriteRef(const HandleBase& handle, const RefTarget& target);
};

/// Visits the references inside fields (clone remapping, unresolved asset reports).
class RefVisitor {
  public:
    virtual ~RefVisitor() = default;
    /// An object or component reference.
    virtual void OnHandle(HandleBase& /*handle*/, const RefTarget& /*target*/) {}
    /// An asset reference (texture, sprite, sound, template, ...).
    virtual void OnAsset(const AssetRefBase& /*ref*/) {}
    /// When true, `at` follows the path of the visited field.
    bool tracksPath = false;
    JsonLocation at;
};

/// The operations of one field type (int, vector of records, handle, ...).
struct FieldOps {
    /// What a JSON value for this type must look like ("int", "array of float", ...).
    std::string (*expected)();
    void (*read)(const nlohmann::json& json, void* field, ReadContext& ctx);
    nlohmann::json (*write)(const void* field, WriteContext& ctx);
    void (*copy)(void* dst, const void* src);
    /// Null when the type can hold no references.
    void (*visit)(void* field, RefVisitor& visitor);
};

template <class M>
const FieldOps& OpsOf();

/// Holds a data or function member pointer without its type.
struct MemberStorage {
    alignas(void*) unsigned char bytes[2 * sizeof(void*)] = {};

    template <class P>
    static MemberStorage From(P pointer) {
        static_assert(sizeof(P) <= sizeof(bytes), "member pointer too large");
        MemberStorage s;
        std::memcpy(s.bytes, &pointer, sizeof(P));
        return s;
    }
    template <class P>
    P As() const {
        P pointer;
        std::memcpy(&pointer, bytes, sizeof(P));
        return pointer;
    }
};

/// What values a field takes (TypeBuilder's Range, NonEmpty and Required).
struct FieldRules {
    /// Numbers: clamped into [min, max] with a warning.
    bool hasRange = false;
    double min = 0;
    double max = 0;
    /// Strings and arrays that must hold something: an error when empty.
    bool nonEmpty = false;
    /// References that must point somewhere (checked on components, once they are resolved).
    bool required = false;
    /// Clamps a number into [min, max]; false when it was inside. `was` gets the old value.
    bool (*clamp)(void* field, double min, double max, double* was) = nullptr;
    /// True when the string, array or reference is empty.
    bool (*isEmpty)(const void* field) = nullptr;

    bool Any() const { return hasRange || nonEmpty || required; }
};

/// One authored field of a type.
struct FieldInfo {
    std::string name;
    const FieldOps* ops = nullptr;
    void* (*access)(void* self, const MemberStorage& member) = nullptr;
    MemberStorage member;
    FieldRules rules;

    /// The address of this field inside an object of the described type.
    void* Get(void* self) const { return access(self, member); }
    const void* Get(const void* self) const { return access(const_cast<void*>(self), member); }
};

/// Where a binding finds its target, from the component's object.
enum class BindingKind : uint8_t {
    Child,       ///< a descendant by a path of names, "Canvas/HpFile"
    Named,       ///< the first active object in the world with the name (or "Root/Child" path)
    Sibling,     ///< a component on the same object
    InChildren,  ///< the first component on the object or below it, inactive ones included
    InParent,    ///< the first component on the object or an ancestor
};

/// A named child, a scene object by name or a sibling component that a component needs,
/// written into one of its members before its Awake.
struct BindingInfo {
    BindingKind kind = BindingKind::Child;
    /// The member's name, for messages ("" for Sibling, InChildren, InParent).
    std::string name;
    /// The child path or object name (Child, Named).
    std::string path;
    /// When true, a missing target is a content error; otherwise the member just stays empty.
    bool required = true;
    void* (*access)(void* self, const MemberStorage& member) = nullptr;
    MemberStorage member;
    /// Stores what `found` offers the member (the object, its transform or a component of the
    /// member's type); false (and an empty member) when it offers nothing.
    bool (*bind)(void* field, SceneObject* found, BindingKind kind) = nullptr;
    /// What the member holds, for messages ("object", "Animator", ...).
    const char* (*targetName)() = nullptr;

    /// The address of the bound member inside a component of the described type.
    void* Get(void* self) const { return access(self, member); }
};

/// One callable method of a type.
struct MethodInfo {
    std::string name;
    uint64_t hash = 0;
    /// The kind of its parameter (None when it takes none).
    ArgKind param = ArgKind::None;
    /// Calls it with an argument that fits the parameter (ArgFits).
    void (*invoke)(void* self, Component* owner, const MemberStorage& member,
                   MessageArg arg) = nullptr;
    MemberStorage member;

    /// Calls the method on `self` (an object of the described type); `owner` starts a routine
    /// that the method returns. False (and no call) when the argument does not fit the
    /// parameter.
    bool Call(void* self, Component* owner, MessageArg arg) const {
        if (!ArgFits(param, arg.Kind())) [[unlikely]]
            return false;
        invoke(self, owner, member, arg);
        return true;
    }
};

/// The description of a component type or plain record.
class TypeInfo {
  public:
    /// Full type name with its namespace, e.g. "BaseMonoManager.GameManager".
    const std::string& Name() const { return name_; }
    /// True for component types (they can be created on scene objects).
    bool IsComponent() const { return create_ != nullptr; }
    /// Authored fields in declaration order.
    const std::vector<FieldInfo>& Fields() const { return fields_; }
    /// A field by name, or null.
    const FieldInfo* FindField(std::string_view name) const;
    /// Callable methods in declaration order.
    const std::vector<MethodInfo>& Methods() const { return methods_; }
    /// A method by its name's hash (one hash lookup), or null.
    const MethodInfo* FindMethod(uint64_t hash) const;
    /// A method by name, or null.
    const MethodInfo* FindMethod(MethodName name) const { return FindMethod(name.hash); }
    /// The hash table behind FindMethod (for callers that keep it at hand).
    const MethodInfo* MethodTable() const { return table_.data(); }
    size_t MethodTableMask() const { return tableMask_; }
    /// A table with no methods.
    static const MethodInfo* EmptyMethodTable();
    /// The per-frame hooks the type overrides (HookBits).
    uint32_t HookMask() const { return hookMask_; }
    /// When its per-frame hooks run among other types' (lower first; see TypeBuilder).
    int UpdateOrder() const { return updateOrder_; }
    /// True when some field can hold an object, component or asset reference.
    bool HasReferences() const { return hasReferences_; }
    /// Bindings of named children, objects and sibling components, in declaration order.
    const std::vector<BindingInfo>& Bindings() const { return bindings_; }
    /// True when a field has rules or the type has bindings (the apply step has work).
    bool HasContract() const { return hasContract_; }
    /// A new component of this type, not yet on an object (component types only).
    Component* Create() const { return create_ ? create_() : nullptr; }
    /// The C++ type.
    std::type_index CppType() const { return cppType_; }

    // --- used while building the description ---
    explicit TypeInfo(std::type_index cppType) : cppType_(cppType) {}
    void SetName(std::string name) { name_ = std::move(name); }
    /// Adds a field (or replaces a base's of the same name); returns its index.
    size_t AddField(FieldInfo field);
    /// Sets the rules of the field at `index`.
    void SetFieldRules(size_t index, const FieldRules& rules);
    /// Adds a binding; returns its index.
    size_t AddBinding(BindingInfo binding);
    /// Makes the binding at `index` optional.
    void SetBindingOptional(size_t index);
    void AddMethod(MethodInfo method);
    void SetUpdateOrder(int order) { updateOrder_ = order; }
    void SetComponentFactory(Component* (*create)(), uint32_t hookMask) {
        create_ = create;
        hookMask_ = hookMask;
    }

  private:
    void RebuildIndex();

    std::string name_;
    std::vector<FieldInfo> fields_;
    std::vector<BindingInfo> bindings_;
    std::vector<MethodInfo> methods_;
    // Copies of methods_ by open addressing on the hash (power-of-two size, never full), so
    // that a lookup touches one array.
    std::vector<MethodInfo> table_ = std::vector<MethodInfo>(1);
    size_t tableMask_ = 0;
    Component* (*create_)() = nullptr;
    uint32_t hookMask_ = 0;
    int updateOrder_ = 0;
    bool hasReferences_ = false;
    bool hasContract_ = false;
    std::type_index cppType_;
};

/// Looks a hash up in a method table (see TypeInfo::FindMethod).
inline const MethodInfo* LookUpMethod(const MethodInfo* table, size_t mask, uint64_t hash) {
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        if (table[i].hash == hash) return &table[i];
        if (!table[i].invoke) return nullptr;
    }
}

/// The description of an enumeration: member names (Chinese names allowed) and values.
class EnumInfo {
  public:
    struct Member {
        std::string name;
        int64_t value;
    };
    /// Full name, e.g. "ManagerVars.SkillType".
    const std::string& Name() const { return name_; }
    const std::vector<Member>& Members() const { return members_; }
    /// A member by name, or null.
    const Member* FindName(std::string_view name) const;
    /// The first member with this value, or null.
    const Member* FindValue(int64_t value) const;
    /// "A, B, C" for messages.
    std::string MemberList() const;

    void SetName(std::string name) { name_ = std::move(name); }
    void AddMember(std::string name, int64_t value) {
        members_.push_back({std::move(name), value});
    }

  private:
    std::string name_;
    std::vector<Member> members_;
};

inline const MethodInfo* TypeInfo::FindMethod(uint64_t hash) const {
    return LookUpMethod(table_.data(), tableMask_, hash);
}

/// The description of T, built on first use from T::Describe (see type_builder.h).
template <class T>
const TypeInfo& TypeOf();
/// The description of enum E, built on first use from DescribeEnum(EnumBuilder<E>&).
template <class E>
const EnumInfo& EnumOf();

/// A readable C++ type name with "::" written as ".", e.g. "BaseMonoManager.GameManager".
std::string ReadableTypeName(const std::type_info& type);

/// Reads every key of a JSON object into the fields of `self` (described by `type`);
/// unknown keys are errors, missing keys keep their values.
void ReadFields(const TypeInfo& type, const nlohmann::json& json, void* self, ReadContext& ctx);
/// Writes every field of `self` into a JSON object.
nlohmann::json WriteFields(const TypeInfo& type, const void* self, WriteContext& ctx);
/// Copies every field from `src` to `dst` (both of the described type).
void CopyFields(const TypeInfo& type, void* dst, const void* src);
/// Visits every reference inside the fields of `self`.
void VisitFields(const TypeInfo& type, void* self, RefVisitor& visitor);

/// A value that broke its field's rules.
struct FieldRuleIssue {
    const FieldInfo* field;
    /// "is 40, outside 1..10; clamped to 10" or "must not be empty".
    std::string message;
    /// True when the value was clamped (a warning); false when it is still wrong (an error).
    bool corrected;
};
/// Clamps the numbers of `self` into their ranges and finds strings and arrays (and, with
/// `references`, references) that must not be empty; appends what it met to `out`.
void ApplyFieldRules(const TypeInfo& type, void* self, bool references,
                     std::vector<FieldRuleIssue>& out);

}  // namespace engine
