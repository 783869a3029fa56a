#pragma once
// Describing types once, next to the class:
//
//   struct SkinInfo {                       // a plain record
//       std::string name;
//       bool isLock = true;
//       static void Describe(engine::TypeBuilder<SkinInfo>& t) {
//           t.Name("ManagerVars.SkinInfo");  // optional; default is the C++ name with "."
//           t.Field("name", &SkinInfo::name).Field("isLock", &SkinInfo::isLock);
//       }
//   };
//
//   enum class SkillType { 能量弹 = 0, 超级强化 = 1 };
//   inline void DescribeEnum(engine::EnumBuilder<SkillType>& e) {
//       e.Name("ManagerVars.SkillType").Value("能量弹", SkillType::能量弹)
//        .Value("超级强化", SkillType::超级强化);
//   }
//
// Components describe their fields the same way and their callable methods with
// t.Method("BeAttack", &Soldier::BeAttack); a method takes nothing or one of int, float, bool,
// std::string (or std::string_view / const std::string&) or SceneObject*, and may return a
// Routine, which then starts on the component. A base class whose fields its subclasses
// share writes its Describe as a template, `template <class D> static void
// Describe(engine::TypeBuilder<D>& t)`, and a subclass calls `t.Base<BaseClass>()`.
//
// A field may say what values it takes, right after it:
//
//   t.Field("speed", &Hero::speed).Range(0, 100)      // numbers: clamped, with one warning
//    .Field("skinName", &Hero::skinName).NonEmpty()    // strings and arrays must hold something
//    .Field("bullet", &Hero::bullet).Required();       // references must point somewhere
//
// Records check their ranges and non-empty fields as they are read (a warning with the file
// and JSON path for a clamp, a LoadError for an empty value); components check theirs, and
// their required references, in the apply step below.
//
// A component also names, once, the children, objects and sibling components it needs:
//
//   t.Child("hpBar", &Hud::hpBar, "Canvas/HpFile")    // a descendant by path
//    .Named("joystick", &Hud::joystick, "JoystickMove")  // the active object of that name
//    .Sibling(&Hud::animator)                          // a component on the same object
//    .InChildren(&Hud::model)                          // the first one on it or below
//    .InParent(&Hud::owner)                            // the first one on it or above
//    .Child("shadow", &Hud::shadow, "Shadow").Optional();
//
// A bound member is a SceneObject*, Transform*, a component pointer or a Handle of these (for
// Sibling, InChildren and InParent: a component); with a child path or object name it gets
// the object, its transform or its first component of the member's type. A raw pointer
// suits targets that live as long as the component (its own children); use a Handle for
// anything that may go first.
//
// The apply step runs once per component, right before its Awake, so after a load and after
// a copy (a copy's bindings point inside the copy): it clamps numbers out of range (a warning
// naming the object, component, field, value and range), resolves the bindings and reports a
// missing required binding, an empty required field or reference as a content error naming
// the object and the path (World::ContentErrorCount). The component is created all the same;
// what is missing stays empty. Each distinct report is logged once, so copies of one template
// in one place report once. Bindings are required unless marked .Optional(); they are not
// resolved again when the tree changes later.

#include "platform/engine/component.h"
#include "platform/engine/field_codecs.h"
#include "platform/engine/routine.h"
#include "platform/engine/type_info.h"

#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

namespace detail {
// A message argument as a parameter's value; the caller has checked that it fits (ArgFits).
template <class P>
P ArgAs(MessageArg arg) {
    if constexpr (std::is_same_v<P, int>) {
        return arg.Kind() == ArgKind::Int ? arg.AsInt() : 0;  // no value gives 0
    } else if constexpr (std::is_same_v<P, float>) {
        if (arg.Kind() == ArgKind::Int) return static_cast<float>(arg.AsInt());
        return arg.Kind() == ArgKind::Float ? arg.AsFloat() : 0.0f;
    } else if constexpr (std::is_same_v<P, bool>) {
        return arg.Kind() == ArgKind::Bool && arg.AsBool();
    } else if constexpr (std::is_same_v<P, std::string> || std::is_same_v<P, std::string_view>) {
        return P(arg.Kind() == ArgKind::String ? arg.AsString() : std::string_view());
    } else {
        static_assert(std::is_same_v<P, SceneObject*>);
        return arg.Kind() == ArgKind::Object ? arg.AsObject() : nullptr;
    }
}
/// Starts a routine returned by a called method on its component (or drops it).
void StartReturnedRoutine(Component* owner, Routine routine);

template <class... A>
struct FirstParam {
    using type = void;
};
template <class A>
struct FirstParam<A> {
    using type = std::decay_t<A>;
};

template <class A>
constexpr ArgKind ParamKindOf() {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, int>) return ArgKind::Int;
    if constexpr (std::is_same_v<D, float>) return ArgKind::Float;
    if constexpr (std::is_same_v<D, bool>) return ArgKind::Bool;
    if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>)
        return ArgKind::String;
    if constexpr (std::is_same_v<D, SceneObject*>) return ArgKind::Object;
    return ArgKind::None;
}

template <class T, class M>
void* AccessField(void* self, const MemberStorage& member) {
    return &(static_cast<T*>(self)->*member.As<M T::*>());
}

// Calls a member function kept in `member`. Ends with the call where it can, so that the
// compiler makes it a jump.
template <class T, class F, class R, class... A>
void InvokeMethod(void* self, Component* owner, const MemberStorage& member, MessageArg arg) {
    const F fn = member.As<F>();
    T* obj = static_cast<T*>(self);
    if constexpr (std::is_same_v<R, Routine>) {
        if constexpr (sizeof...(A) == 0) {
            StartReturnedRoutine(owner, (obj->*fn)());
        } else {
            StartReturnedRoutine(owner, (obj->*fn)(ArgAs<typename FirstParam<A...>::type>(arg)));
        }
    } else if constexpr (sizeof...(A) == 0) {
        (void)owner, (void)arg;
        (obj->*fn)();
    } else {
        (void)owner;
        (obj->*fn)(ArgAs<typename FirstParam<A...>::type>(arg));
    }
}

// The same with the member function known at compile time, so the call is direct.
template <class T, auto Fn, class R, class... A>
void InvokeFixed(void* self, Component* owner, const MemberStorage&, MessageArg arg) {
    T* obj = static_cast<T*>(self);
    if constexpr (std::is_same_v<R, Routine>) {
        if constexpr (sizeof...(A) == 0) {
            StartReturnedRoutine(owner, (obj->*Fn)());
        } else {
            StartReturnedRoutine(owner, (obj->*Fn)(ArgAs<typename FirstParam<A...>::type>(arg)));
        }
    } else if constexpr (sizeof...(A) == 0) {
        (void)owner, (void)arg;
        (obj->*Fn)();
    } else {
        (void)owner;
        (obj->*Fn)(ArgAs<typename FirstParam<A...>::type>(arg));
    }
}

template <class F>
struct MemberFunction;
template <class C, class R, class... A>
struct MemberFunction<R (C::*)(A...)> {
    using Class = C;
    template <class T, auto Fn>
    static constexpr auto invoke = &InvokeFixed<T, Fn, R, A...>;
    static constexpr size_t arity = sizeof...(A);
    static constexpr ArgKind param = sizeof...(A) == 1 ? ParamKindOf<A...>() : ArgKind::None;
};
template <class C, class R, class... A>
struct MemberFunction<R (C::*)(A...) const> : MemberFunction<R (C::*)(A...)> {};

template <class T>
uint32_t HookMaskOf() {
    uint32_t mask = 0;
    if (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) mask |= kHookUpdate;
    if (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) mask |= kHookLateUpdate;
    if (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) mask |= kHookFixedUpdate;
    return mask;
}

// --- field rules ---
template <class M>
bool ClampNumber(void* field, double min, double max, double* was) {
    M& v = *static_cast<M*>(field);
    const double value = static_cast<double>(v);
    if (value >= min && value <= max) return false;  // NaN is outside too
    *was = value;
    v = static_cast<M>(value > max ? max : min);
    return true;
}
template <class M>
bool IsEmptyValue(const void* field) {
    const M& v = *static_cast<const M*>(field);
    if constexpr (requires { v.Empty(); }) {
        return v.Empty();  // an asset reference
    } else if constexpr (requires { v.Get(); }) {
        return !v.Get();  // a handle
    } else {
        return v.empty();
    }
}

// --- bindings ---
// The component of type C that a binding finds from `found`. O is SceneObject, known to be
// complete only where a Describe is instantiated.
template <class C, class O>
C* BoundComponent(O* found, BindingKind kind) {
    if (!found) return nullptr;
    if (kind == BindingKind::InChildren) return found->template GetComponentInChildren<C>(true);
    if (kind == BindingKind::InParent) return found->template GetComponentInParent<C>();
    return found->template GetComponent<C>();
}

template <class M>
struct BindingMember {
    static constexpr bool kValid = false;
};
template <>
struct BindingMember<SceneObject*> {
    static constexpr bool kValid = true;
    static constexpr bool kComponent = false;
    static const char* Name() { return "object"; }
    static bool Bind(SceneObject*& m, SceneObject* found, BindingKind) {
        m = found;
        return found != nullptr;
    }
};
template <>
struct BindingMember<Transform*> {
    static constexpr bool kValid = true;
    static constexpr bool kComponent = false;
    static const char* Name() { return "object"; }
    template <class O>
    static bool Bind(Transform*& m, O* found, BindingKind) {
        m = found ? &found->Transform() : nullptr;
        return found != nullptr;
    }
};
template <class C>
requires std::is_base_of_v<Component, C>
struct BindingMember<C*> {
    static constexpr bool kValid = true;
    static constexpr bool kComponent = true;
    static const char* Name() { return TypeOf<C>().Name().c_str(); }
    template <class O>
    static bool Bind(C*& m, O* found, BindingKind kind) {
        m = BoundComponent<C>(found, kind);
        return m != nullptr;
    }
};
template <class C>
struct BindingMember<Handle<C>> {
    using Raw = BindingMember<C*>;
    static constexpr bool kValid = Raw::kValid;
    static constexpr bool kComponent = Raw::kComponent;
    static const char* Name() { return Raw::Name(); }
    template <class O>
    static bool Bind(Handle<C>& m, O* found, BindingKind kind) {
        C* target = nullptr;
        const bool ok = Raw::Bind(target, found, kind);
        m = Handle<C>(target);
        return ok;
    }
};

/// Gives the engine's private component state to the factory.
struct ComponentAccess {
    static void Bind(Component* c, const TypeInfo* type, void* self) {
        c->type_ = type;
        c->self_ = self;
    }
};
}  // namespace detail

template <class T, class M>
class FieldBuilder;
template <class T>
class BindingBuilder;

/// Builds the description of T; see the top of this file.
template <class T>
class TypeBuilder {
  public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    /// Sets the full type name with its namespace ("BaseMonoManager.GameManager").
    TypeBuilder& Name(std::string_view fullName) {
        info_.SetName(std::string(fullName));
        return *this;
    }

    /// Sets when this type's Update, LateUpdate and FixedUpdate run among other types': lower
    /// first, default 0, ties in the order the components became enabled. A camera brain or a
    /// UI layout that must see the game's late updates takes e.g. 100.
    TypeBuilder& UpdateOrder(int order) {
        info_.SetUpdateOrder(order);
        return *this;
    }

    /// Adds an authored field (a member of T or of a base of T); what follows may give its
    /// rules (Range, NonEmpty, Required).
    template <class M, class C>
    FieldBuilder<T, M> Field(std::string_view name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>, "the field must be a member of T or its base");
        static_assert(!std::is_function_v<M>, "use Method for member functions");
        M T::*own = member;
        const size_t index = info_.AddField(FieldInfo{
            std::string(name), &OpsOf<M>(), &detail::AccessField<T, M>, MemberStorage::From(own)});
        return FieldBuilder<T, M>(info_, index);
    }

    /// Binds a member to the descendant at `path` ("Canvas/HpFile"); `name` is for messages.
    template <class M, class C>
    BindingBuilder<T> Child(std::string_view name, M C::*member, std::string_view path) {
        return AddBinding(BindingKind::Child, name, member, path);
    }
    /// Binds a member to the first active object in the world with this name (or path).
    template <class M, class C>
    BindingBuilder<T> Named(std::string_view name, M C::*member, std::string_view objectName) {
        return AddBinding(BindingKind::Named, name, member, objectName);
    }
    /// Binds a component member to a component of its type on the same object.
    template <class M, class C>
    BindingBuilder<T> Sibling(M C::*member) {
        static_assert(detail::BindingMember<M>::kComponent, "Sibling binds a component member");
        return AddBinding(BindingKind::Sibling, {}, member, {});
    }
    /// Binds a component member to the first of its type on the object or below it.
    template <class M, class C>
    BindingBuilder<T> InChildren(M C::*member) {
        static_assert(detail::BindingMember<M>::kComponent, "InChildren binds a component member");
        return AddBinding(BindingKind::InChildren, {}, member, {});
    }
    /// Binds a component member to the first of its type on the object or an ancestor.
    template <class M, class C>
    BindingBuilder<T> InParent(M C::*member) {
        static_assert(detail::BindingMember<M>::kComponent, "InParent binds a component member");
        return AddBinding(BindingKind::InParent, {}, member, {});
    }

    /// Adds a callable method (no parameter or one message-argument parameter).
    template <class C, class R, class... A>
    TypeBuilder& Method(std::string_view name, R (C::*method)(A...)) {
        using F = R (T::*)(A...);
        return AddMethod<F, R, A...>(name, static_cast<F>(method));
    }
    /// Adds a callable const method.
    template <class C, class R, class... A>
    TypeBuilder& Method(std::string_view name, R (C::*method)(A...) const) {
        using F = R (T::*)(A...) const;
        return AddMethod<F, R, A...>(name, static_cast<F>(method));
    }

    /// Adds a callable method known at compile time: `t.Method<&T::BeAttack>("BeAttack")`.
    /// The same as the form above, with a direct call (for hot messages).
    template <auto Fn>
    TypeBuilder& Method(std::string_view name) {
        using Traits = detail::MemberFunction<decltype(Fn)>;
        static_assert(std::is_base_of_v<typename Traits::Class, T>, "not a method of T");
        static_assert(Traits::arity <= 1, "a callable method takes at most one parameter");
        static_assert(Traits::arity == 0 || Traits::param != ArgKind::None,
                      "parameter must be int, float, bool, std::string or SceneObject*");
        MethodInfo m;
        m.name = std::string(name);
        m.hash = HashName(name);
        m.param = Traits::param;
        m.invoke = Traits::template invoke<T, Fn>;
        info_.AddMethod(std::move(m));
        return *this;
    }

    /// Takes over the fields and methods of a base class with a template Describe.
    template <class B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T>, "not a base class");
        B::Describe(*this);
        return *this;
    }

  protected:
    template <class M, class C>
    BindingBuilder<T> AddBinding(BindingKind kind, std::string_view name, M C::*member,
                                 std::string_view path) {
        static_assert(std::is_base_of_v<Component, T>, "only components have bindings");
        static_assert(std::is_base_of_v<C, T>, "the member must be a member of T or its base");
        static_assert(detail::BindingMember<M>::kValid,
                      "a bound member is a SceneObject*, Transform*, component pointer or a "
                      "Handle of these");
        M T::*own = member;
        BindingInfo b;
        b.kind = kind;
        b.name = std::string(name);
        b.path = std::string(path);
        b.access = &detail::AccessField<T, M>;
        b.member = MemberStorage::From(own);
        b.bind = [](void* field, SceneObject* found, BindingKind k) {
            return detail::BindingMember<M>::Bind(*static_cast<M*>(field), found, k);
        };
        b.targetName = &detail::BindingMember<M>::Name;
        return BindingBuilder<T>(info_, info_.AddBinding(std::move(b)));
    }

    template <class F, class R, class... A>
    TypeBuilder& AddMethod(std::string_view name, F method) {
        static_assert(sizeof...(A) <= 1, "a callable method takes at most one parameter");
        if constexpr (sizeof...(A) == 1) {
            static_assert(detail::ParamKindOf<A...>() != ArgKind::None,
                          "parameter must be int, float, bool, std::string or SceneObject*");
        }
        MethodInfo m;
        m.name = std::string(name);
        m.hash = HashName(name);
        if constexpr (sizeof...(A) == 1) m.param = detail::ParamKindOf<A...>();
        m.invoke = &detail::InvokeMethod<T, F, R, A...>;
        m.member = MemberStorage::From(method);
        info_.AddMethod(std::move(m));
        return *this;
    }

    TypeInfo& info_;
};

/// TypeBuilder after a Field: the field's rules, then the rest of the description.
template <class T, class M>
class FieldBuilder : public TypeBuilder<T> {
  public:
    FieldBuilder(TypeInfo& info, size_t index) : TypeBuilder<T>(info), index_(index) {}

    /// Numbers outside [min, max] are clamped with a warning.
    FieldBuilder& Range(double min, double max) {
        static_assert(std::is_arithmetic_v<M> && !std::is_same_v<M, bool>,
                      "Range is for int, float and double fields");
        rules_.hasRange = true;
        rules_.min = min;
        rules_.max = max;
        rules_.clamp = &detail::ClampNumber<M>;
        return Apply();
    }
    /// An empty string or array is an error (a content error on components, a LoadError in
    /// records).
    FieldBuilder& NonEmpty() {
        static_assert(
            requires(const M& v) { v.empty(); }, "NonEmpty is for strings and arrays");
        rules_.nonEmpty = true;
        return MustHoldSomething();
    }
    /// A reference (Handle, asset reference) that points nowhere is a content error.
    FieldBuilder& Required() {
        static_assert(std::is_base_of_v<HandleBase, M> || std::is_base_of_v<AssetRefBase, M>,
                      "Required is for object, component and asset references");
        rules_.required = true;
        return MustHoldSomething();
    }

  private:
    FieldBuilder& MustHoldSomething() {
        rules_.isEmpty = &detail::IsEmptyValue<M>;
        return Apply();
    }
    FieldBuilder& Apply() {
        this->info_.SetFieldRules(index_, rules_);
        return *this;
    }
    size_t index_;
    FieldRules rules_;
};

/// TypeBuilder after a binding: Optional, then the rest of the description.
template <class T>
class BindingBuilder : public TypeBuilder<T> {
  public:
    BindingBuilder(TypeInfo& info, size_t index) : TypeBuilder<T>(info), index_(index) {}
    /// A missing target is no error: the member just stays empty.
    BindingBuilder& Optional() {
        this->info_.SetBindingOptional(index_);
        return *this;
    }

  private:
    size_t index_;
};

/// Builds the description of enum E.
template <class E>
class EnumBuilder {
  public:
    explicit EnumBuilder(EnumInfo& info) : info_(info) {}
    /// Sets the full name ("ManagerVars.SkillType").
    EnumBuilder& Name(std::string_view fullName) {
        info_.SetName(std::string(fullName));
        return *this;
    }
    /// Adds a member with its authored name.
    EnumBuilder& Value(std::string_view name, E value) {
        info_.AddMember(std::string(name), static_cast<int64_t>(value));
        return *this;
    }

  private:
    EnumInfo& info_;
};

template <class T>
const TypeInfo& TypeOf() {
    static const TypeInfo* const info = [] {
        auto* built = new TypeInfo(std::type_index(typeid(T)));  // lives for the whole run
        built->SetName(ReadableTypeName(typeid(T)));
        if constexpr (Described<T>) {
            TypeBuilder<T> builder(*built);
            T::Describe(builder);
        }
        if constexpr (std::is_base_of_v<Component, T>) {
            if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
                built->SetComponentFactory(
                    []() -> Component* {
                        T* c = new T();
                        detail::ComponentAccess::Bind(c, &TypeOf<T>(), c);
                        return c;
                    },
                    detail::HookMaskOf<T>());
            }
        }
        return built;
    }();
    return *info;
}

template <class E>
const EnumInfo& EnumOf() {
    static_assert(DescribedEnum<E>, "describe the enum with DescribeEnum(EnumBuilder<E>&)");
    static const EnumInfo* const info = [] {
        auto* built = new EnumInfo();  // lives for the whole run
        built->SetName(ReadableTypeName(typeid(E)));
        EnumBuilder<E> builder(*built);
        DescribeEnum(builder);
        return built;
    }();
    return *info;
}

}  // namespace engine
