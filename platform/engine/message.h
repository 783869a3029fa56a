#pragma once
// Names of callable methods (hashed once) and the single optional argument of an object
// message, a delayed call, an animation event or a button binding.

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class SceneObject;

/// FNV-1a hash of a method name; the same value at compile time and run time.
constexpr uint64_t HashName(std::string_view name) {
    uint64_t h = 1469598103934665603ull;
    for (char c : name) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

/// A method name with its precomputed hash. Literals hash at compile time when declared
/// constexpr: `static constexpr engine::MethodName kBeAttack{"BeAttack"};`.
struct MethodName {
    std::string_view text;
    uint64_t hash = 0;

    constexpr MethodName(const char* name) : text(name), hash(HashName(name)) {}
    constexpr MethodName(std::string_view name) : text(name), hash(HashName(name)) {}
    MethodName(const std::string& name) : text(name), hash(HashName(name)) {}
};

/// What a message argument holds.
enum class ArgKind : uint8_t { None, Int, Float, Bool, String, Object };

/// The one optional argument of a message: none, int, float, bool, string or scene object.
/// Strings are views: the caller keeps the text alive during the call. Sixteen bytes, so that
/// it travels in two registers.
class MessageArg {
  public:
    constexpr MessageArg() : o_(nullptr) {}
    constexpr MessageArg(int v) : i_(v), kind_(ArgKind::Int) {}
    constexpr MessageArg(float v) : f_(v), kind_(ArgKind::Float) {}
    constexpr MessageArg(double v) : f_(static_cast<float>(v)), kind_(ArgKind::Float) {}
    constexpr MessageArg(bool v) : b_(v), kind_(ArgKind::Bool) {}
    constexpr MessageArg(std::string_view v)
        : s_(v.data()), size_(static_cast<uint32_t>(v.size())), kind_(ArgKind::String) {}
    constexpr MessageArg(const char* v) : MessageArg(std::string_view(v)) {}
    MessageArg(const std::string& v) : MessageArg(std::string_view(v)) {}
    constexpr MessageArg(char* v) : MessageArg(std::string_view(v)) {}
    constexpr MessageArg(SceneObject* v) : o_(v), kind_(ArgKind::Object) {}
    /// Any other pointer (a component, a const object, ...) would arrive as `true` through the
    /// bool overload: pass the scene object instead (`&c->Object()`).
    template <class T>
    MessageArg(T*) = delete;

    constexpr ArgKind Kind() const { return kind_; }
    constexpr int AsInt() const { return i_; }
    constexpr float AsFloat() const { return f_; }
    constexpr bool AsBool() const { return b_; }
    constexpr std::string_view AsString() const { return {s_, size_}; }
    constexpr SceneObject* AsObject() const { return o_; }

  private:
    union {
        int i_;
        float f_;
        bool b_;
        SceneObject* o_;
        const char* s_;
    };
    uint32_t size_ = 0;
    ArgKind kind_ = ArgKind::None;
};

/// True when an argument of kind `arg` can reach a parameter of kind `param`: a method without
/// a parameter takes any message; one with a parameter takes its own kind or no value (which
/// arrives as 0, false, "" or null), and a float parameter also takes an int.
constexpr bool ArgFits(ArgKind param, ArgKind arg) {
    return param == ArgKind::None || arg == ArgKind::None || arg == param ||
           (param == ArgKind::Float && arg == ArgKind::Int);
}

/// A readable name of an argument kind ("int", "string", ...).
const char* ArgKindName(ArgKind kind);

}  // namespace engine
