/*
 * Picks, at compile time, the codec that fits a field's type, and wraps it for code that only has
 * a void pointer to the field. FieldCodec is specialised per kind, and the codecs of sequences
 * call those of their elements, so a vector of records goes through SequenceCodec to the record
 * codec and from there to ReadFields. OpsOf gathers one codec's functions into a FieldOps table.
 * Each codec has to offer the same members: kMayHoldRefs, Expected, Read, Write and Visit.
 */
#pragma once
// How each kind of field reads from JSON, writes to JSON, copies and shows its references.
// Kinds: int, float, bool, string, described enums, glm::vec2/vec3/vec4/quat, Color, described
// records, std::vector and std::array of these, Handle<T> and AssetRef<T>.

#include "platform/engine/assets.h"
#include "platform/engine/handle.h"
#include "platform/engine/math.h"
#include "platform/engine/type_info.h"

#include <array>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

// Declared only: the concepts below just need a reference to a builder, so the full definitions
// are not required here.
template <class T>
class TypeBuilder;
template <class E>
class EnumBuilder;

/// A class that describes itself: `static void Describe(engine::TypeBuilder<T>&)`.
template <class T>
concept Described = std::is_class_v<T> && requires(TypeBuilder<T>& b) {
    // The call is checked for being valid and not run. Describe must be accessible from here; a
    // private one makes the concept false, and the type then ends at the static_assert of the
    // primary template.
    T::Describe(b);
};
/// An enumeration described by a free `DescribeEnum(engine::EnumBuilder<E>&)` next to it.
template <class E>
concept DescribedEnum = std::is_enum_v<E> && requires(EnumBuilder<E>& b) {
    // Found by argument-dependent lookup through EnumBuilder<E>, which covers the namespace of E,
    // so the function belongs there even when that is not engine.
    DescribeEnum(b);
};

// Plain value readers and writers (field_codecs.cpp).
void ReadValue(const nlohmann::json& j, int& out, ReadContext& ctx);
void ReadValue(const nlohmann::json& j, float& out, ReadContext& ctx);
void ReadValue(const nlohmann::json& j, double& out, ReadContext& ctx);
void ReadValue(const nlohmann::json& j, bool& out, ReadContext& ctx);
void ReadValue(const nlohmann::json& j, std::string& out, ReadContext& ctx);
void ReadValue(const nlohmann::json& j, glm::vec2& out, ReadContext& ctx);
void ReadValue(const nlohmann::json& j, glm::vec3& out, ReadContext& ctx);
void ReadValue(const nlohmann::json& j, glm::vec4& out, ReadContext& ctx);
/// A rotation: Euler degrees [x, y, z] or a quaternion [x, y, z, w].
void ReadValue(const nlohmann::json& j, glm::quat& out, ReadContext& ctx);
/// A colour: [r, g, b], [r, g, b, a], {"r":..,"g":..,"b":..,"a":..} or "#RRGGBB[AA]".
void ReadValue(const nlohmann::json& j, Color& out, ReadContext& ctx);
nlohmann::json WriteValue(const glm::vec2& v);
nlohmann::json WriteValue(const glm::vec3& v);
nlohmann::json WriteValue(const glm::vec4& v);
nlohmann::json WriteValue(const glm::quat& q);
nlohmann::json WriteValue(const Color& c);
/// An enum member from its name or value.
int64_t ReadEnumValue(const nlohmann::json& j, const EnumInfo& info, ReadContext& ctx);
nlohmann::json WriteEnumValue(int64_t value, const EnumInfo& info);
/// Requires a JSON array (of exactly `size` elements when size >= 0).
void RequireArray(const nlohmann::json& j, std::string_view expected, ReadContext& ctx,
                  long size = -1);
/// Reads an object or component id into a handle through ctx.refs.
void ReadReference(const nlohmann::json& j, HandleBase& out, const RefTarget& target,
                   ReadContext& ctx);
/// Reads an asset name (string or null).
void ReadAssetName(const nlohmann::json& j, AssetRefBase& out, ReadContext& ctx);
/// Applies the field rules of a record just read: warns of clamped numbers, fails on empty
/// values that must hold something.
void ApplyRecordRules(const TypeInfo& type, void* record, ReadContext& ctx);

template <class M>
struct FieldCodec {
    // The condition depends on M, so it fires only when a field of an unsupported type is really
    // used; a plain `false` could reject the template on sight.
    static_assert(sizeof(M) == 0,
                  "unsupported field type: use int, float, bool, std::string, a described enum "
                  "or record, glm vectors, Color, std::vector/std::array, Handle or AssetRef");
};

/// Codec of plain values that read with ReadValue and write as themselves.
template <class M, const char* Name>
struct PlainCodec {
    static constexpr bool kMayHoldRefs = false;
    static std::string Expected() { return Name; }
    static void Read(const nlohmann::json& j, M& v, ReadContext& ctx) { ReadValue(j, v, ctx); }
    static nlohmann::json Write(const M& v, WriteContext&) {
        // Numbers, bools and strings convert to JSON by themselves; the glm types and Color need a
        // WriteValue overload.
        if constexpr (std::is_arithmetic_v<M> || std::is_same_v<M, std::string>) {
            return v;
        } else {
            return WriteValue(v);
        }
    }
    // Does nothing, yet has to exist: OpsOf names Codec::Visit in an ordinary conditional
    // expression, so it is compiled even for codecs without references.
    static void Visit(M&, RefVisitor&) {}
};

namespace codec_names {
// These are named arrays because a string literal cannot be a template argument, and PlainCodec
// takes its text as one.
inline constexpr char kInt[] = "int";
inline constexpr char kFloat[] = "float";
inline constexpr char kBool[] = "bool";
inline constexpr char kString[] = "string";
inline constexpr char kVec2[] = "vec2 [x, y]";
inline constexpr char kVec3[] = "vec3 [x, y, z]";
inline constexpr char kVec4[] = "vec4 [x, y, z, w]";
inline constexpr char kQuat[] = "rotation [x, y, z] in degrees or quaternion [x, y, z, w]";
inline constexpr char kColor[] = "colour [r, g, b, a]";
}  // namespace codec_names

template <>
struct FieldCodec<int> : PlainCodec<int, codec_names::kInt> {};
template <>
struct FieldCodec<float> : PlainCodec<float, codec_names::kFloat> {};
// Messages call a double "float" as well, in line with what ReadValue for double reports.
template <>
struct FieldCodec<double> : PlainCodec<double, codec_names::kFloat> {};
template <>
struct FieldCodec<bool> : PlainCodec<bool, codec_names::kBool> {};
template <>
struct FieldCodec<std::string> : PlainCodec<std::string, codec_names::kString> {};
template <>
struct FieldCodec<glm::vec2> : PlainCodec<glm::vec2, codec_names::kVec2> {};
template <>
struct FieldCodec<glm::vec3> : PlainCodec<glm::vec3, codec_names::kVec3> {};
template <>
struct FieldCodec<glm::vec4> : PlainCodec<glm::vec4, codec_names::kVec4> {};
template <>
struct FieldCodec<glm::quat> : PlainCodec<glm::quat, codec_names::kQuat> {};
template <>
struct FieldCodec<Color> : PlainCodec<Color, codec_names::kColor> {};

template <DescribedEnum E>
struct FieldCodec<E> {
    static constexpr bool kMayHoldRefs = false;
    static std::string Expected() {
        // The same wording that ReadEnumValue uses when a value matches no member.
        return "member of " + EnumOf<E>().Name() + " (" + EnumOf<E>().MemberList() +
               ") or its value";
    }
    static void Read(const nlohmann::json& j, E& v, ReadContext& ctx) {
        v = static_cast<E>(ReadEnumValue(j, EnumOf<E>(), ctx));
    }
    static nlohmann::json Write(const E& v, WriteContext&) {
        return WriteEnumValue(static_cast<int64_t>(v), EnumOf<E>());
    }
    static void Visit(E&, RefVisitor&) {}
};

template <Described R>
struct FieldCodec<R> {
    // True for every record, because whether one really holds references is known only from its
    // description at run time; Visit asks HasReferences then.
    static constexpr bool kMayHoldRefs = true;
    static std::string Expected() { return "record " + TypeOf<R>().Name() + " (object)"; }
    static void Read(const nlohmann::json& j, R& v, ReadContext& ctx) {
        ReadFields(TypeOf<R>(), j, &v, ctx);
        // The rules run once all fields are read, so they judge the finished record, including
        // fields that were absent from the JSON.
        if (TypeOf<R>().HasContract()) ApplyRecordRules(TypeOf<R>(), &v, ctx);
    }
    static nlohmann::json Write(const R& v, WriteContext& ctx) {
        return WriteFields(TypeOf<R>(), &v, ctx);
    }
    static void Visit(R& v, RefVisitor& visitor) {
        if (TypeOf<R>().HasReferences()) VisitFields(TypeOf<R>(), &v, visitor);
    }
};

/// Shared codec of std::vector and std::array.
template <class C, class X, long FixedSize>
struct SequenceCodec {
    // Passed up from the element type, so a vector of vectors of int is known at compile time to
    // hold no references.
    static constexpr bool kMayHoldRefs = FieldCodec<X>::kMayHoldRefs;
    static std::string Expected() {
        // Nests with the element's text: std::array<float, 3> gives "array of 3 float", a vector
        // of vectors of int "array of array of int".
        return (FixedSize >= 0 ? "array of " + std::to_string(FixedSize) + " " : "array of ") +
               FieldCodec<X>::Expected();
    }
    static void Read(const nlohmann::json& j, C& v, ReadContext& ctx) {
        // Must come before the loop: for std::array it guarantees that j.size() equals the array's
        // length and v[i] stays in bounds.
        RequireArray(j, Expected(), ctx, FixedSize);
        // Elements that were already there survive the resize and are read over in place, so an
        // element given as an object with some keys keeps its old values for the others.
        if constexpr (FixedSize < 0) v.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            PathScope scope(ctx.at, i);
            FieldCodec<X>::Read(j[i], v[i], ctx);
        }
    }
    static nlohmann::json Write(const C& v, WriteContext& ctx) {
        nlohmann::json out = nlohmann::json::array();
        for (const auto& x : v) out.push_back(FieldCodec<X>::Write(x, ctx));
        return out;
    }
    static void Visit(C& v, RefVisitor& visitor) {
        if constexpr (kMayHoldRefs) {
            for (size_t i = 0; i < v.size(); ++i) {
                // The path is kept only for visitors that ask for it; Push and Pop have to stay
                // paired around the element.
                if (visitor.tracksPath) visitor.at.Push(i);
                FieldCodec<X>::Visit(v[i], visitor);
                if (visitor.tracksPath) visitor.at.Pop();
            }
        }
    }
};

// The -1 stands for any length: RequireArray then skips the length test, and Read resizes the
// vector.
template <class X, class A>
struct FieldCodec<std::vector<X, A>> : SequenceCodec<std::vector<X, A>, X, -1> {};
template <class X, size_t N>
struct FieldCodec<std::array<X, N>> : SequenceCodec<std::array<X, N>, X, static_cast<long>(N)> {};

template <class T>
struct FieldCodec<Handle<T>> {
    static constexpr bool kMayHoldRefs = true;
    static const RefTarget& Target() {
        // Built once per T on the first call and then shared by Read, Write and Visit.
        static const RefTarget target = [] {
            RefTarget t;
            if constexpr (detail::kIsObjectHandle<T>) {
                t.kind = RefTarget::Kind::Object;
            } else {
                t.kind = RefTarget::Kind::Component;
                // A dynamic_cast, so a handle to a base class also accepts components derived from
                // it.
                t.accepts = [](Component* c) { return dynamic_cast<T*>(c) != nullptr; };
                // A function and not a stored string, so that making the target does not yet call
                // TypeOf<T>.
                t.typeName = [] { return TypeOf<T>().Name().c_str(); };
            }
            return t;
        }();
        return target;
    }
    static std::string Expected() { return "id of an object or component (integer) or null"; }
    static void Read(const nlohmann::json& j, Handle<T>& v, ReadContext& ctx) {
        ReadReference(j, v, Target(), ctx);
    }
    static nlohmann::json Write(const Handle<T>& v, WriteContext& ctx) {
        return ctx.WriteRef(v, Target());
    }
    static void Visit(Handle<T>& v, RefVisitor& visitor) { visitor.OnHandle(v, Target()); }
};

template <class T>
struct FieldCodec<AssetRef<T>> {
    static constexpr bool kMayHoldRefs = true;
    static std::string Expected() { return "asset name (string) or null"; }
    static void Read(const nlohmann::json& j, AssetRef<T>& v, ReadContext& ctx) {
        ReadAssetName(j, v, ctx);
    }
    static nlohmann::json Write(const AssetRef<T>& v, WriteContext&) {
        // An empty reference becomes null, which ReadAssetName turns back into an empty name.
        return v.Empty() ? nlohmann::json() : nlohmann::json(v.Name());
    }
    static void Visit(AssetRef<T>& v, RefVisitor& visitor) { visitor.OnAsset(v); }
};

template <class M>
const FieldOps& OpsOf() {
    using Codec = FieldCodec<M>;
    // One table per field type, made on first use and alive until the program ends, so the
    // reference may be kept. The casts are unchecked: the pointers passed in must point to a real
    // M. The visit entry is null for types that cannot hold references, so test it before calling;
    // the unary plus turns the lambda into a function pointer, which the conditional needs beside
    // nullptr.
    static const FieldOps ops{
        &Codec::Expected,
        [](const nlohmann::json& j, void* f, ReadContext& ctx) {
            Codec::Read(j, *static_cast<M*>(f), ctx);
        },
        [](const void* f, WriteContext& ctx) {
            return Codec::Write(*static_cast<const M*>(f), ctx);
        },
        [](void* dst, const void* src) { *static_cast<M*>(dst) = *static_cast<const M*>(src); },
        Codec::kMayHoldRefs ? +[](void* f, RefVisitor& v) { Codec::Visit(*static_cast<M*>(f), v); }
                            : nullptr,
    };
    return ops;
}

}  // namespace engine
