#pragma once

#include <cstring>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace event_detail {

/// Readable name of a listener argument type ("int", "bool", "string", ...).
std::string ArgTypeName(const std::type_info& type);

/// Builds "CallBack" or "CallBack<a,b,...>" from the argument type names.
std::string SignatureName(std::initializer_list<const std::type_info*> args);

}  // namespace event_detail

/// A bus listener taking `Args...` (at most five). Two listeners are equal when they call the
/// same method on the same target object (or the same free function), however they were made.
template <class... Args>
class CallBack {
    static_assert(sizeof...(Args) <= 5, "a listener takes at most five arguments");

  public:
    /// A listener calling `method` on `target`.
    template <class T, class C, class M>
    requires std::is_base_of_v<C, T> && std::is_invocable_v<M C::*, C*, const Args&...> CallBack(
        T* target, M C::*method)
        : target_(static_cast<C*>(target)) {
        static_assert(sizeof(method) <= sizeof(method_));
        std::memcpy(method_, &method, sizeof(method));
        invoke_ = &InvokeMethod<C, M>;
    }

    /// A listener calling a free function.
    template <class R, class... P>
    requires std::is_invocable_v<R (*)(P...), const Args&...> CallBack(R (*function)(P...)) {
        static_assert(sizeof(function) <= sizeof(method_));
        std::memcpy(method_, &function, sizeof(function));
        invoke_ = &InvokeFunction<R, P...>;
    }

    /// Calls the listener.
    void operator()(const Args&... args) const { invoke_(target_, method_, args...); }

    /// Same target object and same method.
    bool operator==(const CallBack& other) const {
        return target_ == other.target_ && invoke_ == other.invoke_ &&
               std::memcmp(method_, other.method_, sizeof(method_)) == 0;
    }

    /// The name of this signature as the bus reports it, e.g. "CallBack<int,bool>".
    static const std::string& Name() {
        static const std::string name = event_detail::SignatureName({&typeid(Args)...});
        return name;
    }

  private:
    // One invoker per (class, method type), so the identity does not depend on how the target
    // pointer was typed when the listener was made.
    template <class C, class M>
    static void InvokeMethod(void* obj, const unsigned char* bytes, const Args&... args) {
        M C::*method;
        std::memcpy(&method, bytes, sizeof(method));
        (static_cast<C*>(obj)->*method)(args...);
    }

    template <class R, class... P>
    static void InvokeFunction(void*, const unsigned char* bytes, const Args&... args) {
        R (*function)(P...);
        std::memcpy(&function, bytes, sizeof(function));
        function(args...);
    }

    void* target_ = nullptr;
    unsigned char method_[2 * sizeof(void*)] = {};
    void (*invoke_)(void*, const unsigned char*, const Args&...) = nullptr;
};
