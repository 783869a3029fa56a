#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/call_back.h"
#include "core/event_cent_type.h"

/// The one kind of error the event bus raises; `what()` is the bus's own message text.
class EventCenterException : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// Process-wide event bus: each code holds an ordered chain of listeners of one signature.
/// The table lives for the whole run and is not cleared on scene changes.
class EventCenter {
  public:
    /// Appends `listener` to the chain of `code`; a listener added twice is called twice.
    template <class... Args>
    static void AddListener(EventCentType code, CallBack<Args...> listener);
    /// Removes the last listener equal to `listener`; drops the code when its chain empties.
    template <class... Args>
    static void RemoveListener(EventCentType code, CallBack<Args...> listener);
    /// Shorthand: AddListener(code, CallBack(target, method)).
    template <class T, class C, class... P>
    static void AddListener(EventCentType code, T* target, void (C::*method)(P...));
    /// Shorthand: RemoveListener(code, CallBack(target, method)).
    template <class T, class C, class... P>
    static void RemoveListener(EventCentType code, T* target, void (C::*method)(P...));
    /// Calls every listener of `code` in order of addition; string literals count as strings.
    template <class... A>
    static void Broadcast(EventCentType code, const A&... args);

    /// Drops every code and listener (a fresh table, as at start-up).
    static void Clear();

  private:
    struct Signature {
        const std::type_info& type;
        const std::string& name;
    };
    struct Chain {
        virtual ~Chain() = default;
        virtual bool Empty() const = 0;
        virtual std::shared_ptr<Chain> Clone() const = 0;
        const Signature* signature = nullptr;
    };
    template <class... Args>
    struct TypedChain final : Chain {
        bool Empty() const override { return listeners.empty(); }
        std::shared_ptr<Chain> Clone() const override {
            return std::make_shared<TypedChain>(*this);
        }
        std::vector<CallBack<Args...>> listeners;
    };
    using MakeChain = std::shared_ptr<Chain> (*)();

    template <class... Args>
    static const Signature& SignatureOf() {
        static const Signature signature{typeid(CallBack<Args...>), CallBack<Args...>::Name()};
        return signature;
    }
    template <class... Args>
    static std::shared_ptr<Chain> NewChain() {
        auto chain = std::make_shared<TypedChain<Args...>>();
        chain->signature = &SignatureOf<Args...>();
        return chain;
    }
    template <class A>
    using Payload = std::conditional_t<std::is_same_v<std::decay_t<A>, const char*> ||
                                           std::is_same_v<std::decay_t<A>, char*>,
                                       std::string, std::decay_t<A>>;
    template <class... Args>
    static void BroadcastAs(EventCentType code, const Args&... args);

    static std::unordered_map<std::int32_t, std::shared_ptr<Chain>>& Table();
    // The checks return the chain to modify, unshared from any broadcast still running it.
    static Chain& OnListenerAdding(EventCentType code, const Signature& signature, MakeChain make);
    static Chain& OnListenerRemoving(EventCentType code, const Signature& signature);
    static void OnListenerRemoved(EventCentType code);
    static std::shared_ptr<Chain> ChainToBroadcast(EventCentType code, const Signature& signature);
};

template <class... Args>
void EventCenter::AddListener(EventCentType code, CallBack<Args...> listener) {
    auto& chain = static_cast<TypedChain<Args...>&>(
        OnListenerAdding(code, SignatureOf<Args...>(), &NewChain<Args...>));
    chain.listeners.push_back(listener);
}

template <class... Args>
void EventCenter::RemoveListener(EventCentType code, CallBack<Args...> listener) {
    auto& chain =
        static_cast<TypedChain<Args...>&>(OnListenerRemoving(code, SignatureOf<Args...>()));
    auto& list = chain.listeners;
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (*it == listener) {
            list.erase(std::next(it).base());
            break;
        }
    }
    OnListenerRemoved(code);
}

template <class T, class C, class... P>
void EventCenter::AddListener(EventCentType code, T* target, void (C::*method)(P...)) {
    AddListener(code, CallBack<std::decay_t<P>...>(target, method));
}

template <class T, class C, class... P>
void EventCenter::RemoveListener(EventCentType code, T* target, void (C::*method)(P...)) {
    RemoveListener(code, CallBack<std::decay_t<P>...>(target, method));
}

template <class... A>
void EventCenter::Broadcast(EventCentType code, const A&... args) {
    BroadcastAs<Payload<A>...>(code, args...);
}

template <class... Args>
void EventCenter::BroadcastAs(EventCentType code, const Args&... args) {
    // Holding the chain keeps it alive and unchanged while listeners add or remove others.
    const std::shared_ptr<Chain> chain = ChainToBroadcast(code, SignatureOf<Args...>());
    if (!chain) return;
    for (const auto& listener : static_cast<const TypedChain<Args...>&>(*chain).listeners) {
        listener(args...);
    }
}
