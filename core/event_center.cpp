/*
 * Keeps the untyped half of the event bus: the table from event code to listener chain, and the
 * signature checks that must pass before the templates cast a chain to its typed form. A chain is
 * copied before a change if a running broadcast still holds it. Type names are made readable for
 * the error messages.
 */
#include "core/event_center.h"

#include <cxxabi.h>

#include <cstdlib>

namespace event_detail {

std::string ArgTypeName(const std::type_info& type) {
    if (type == typeid(std::string)) return "string";
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    // Falls back to the raw type name when demangling fails. The buffer comes from malloc, so it
    // is freed once the string has copied it.
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    return name;
}

// No arguments give "CallBack"; int and bool give "CallBack<int,bool>". Only the first argument
// directly follows '<', so it gets no comma.
std::string SignatureName(std::initializer_list<const std::type_info*> args) {
    std::string name = "CallBack";
    if (args.size() == 0) return name;
    name += '<';
    for (const std::type_info* arg : args) {
        if (name.back() != '<') name += ',';
        name += ArgTypeName(*arg);
    }
    name += '>';
    return name;
}

}  // namespace event_detail

namespace {

// A broadcast in progress holds a second reference to its chain; changing the chain then
// works on a copy, so the running broadcast sees the chain as it was when it began.
template <class ChainPtr>
auto& Unshared(ChainPtr& chain) {
    // The clone replaces the table's pointer while the broadcast keeps the old chain: a listener
    // added meanwhile is first called by the next broadcast, and one removed meanwhile is still
    // called by this one.
    if (chain.use_count() > 1) chain = chain->Clone();
    return *chain;
}

}  // namespace

std::unordered_map<std::int32_t, std::shared_ptr<EventCenter::Chain>>& EventCenter::Table() {
    static std::unordered_map<std::int32_t, std::shared_ptr<Chain>> table;
    return table;
}

void EventCenter::Clear() {
    Table().clear();
}

EventCenter::Chain& EventCenter::OnListenerAdding(EventCentType code, const Signature& signature,
                                                  MakeChain make) {
    // Indexing inserts a null chain for a new code; it is filled below. The throw needs an
    // existing, non-empty chain, so it leaves no null entry behind.
    auto& chain = Table()[static_cast<std::int32_t>(code)];
    if (chain && !chain->Empty() && chain->signature->type != signature.type) {
        throw EventCenterException(
            "尝试为事件" + EventCentTypeName(code) + "添加不同类型的委托，当前事件所对应的委托是" +
            chain->signature->name + "，要添加的委托类型为" + signature.name);
    }
    // Only a missing or empty chain gets here with another signature, so no listener is lost by
    // replacing it.
    if (!chain || chain->signature->type != signature.type) chain = make();
    return Unshared(chain);
}

EventCenter::Chain& EventCenter::OnListenerRemoving(EventCentType code,
                                                    const Signature& signature) {
    auto found = Table().find(static_cast<std::int32_t>(code));
    if (found == Table().end()) {
        throw EventCenterException("移除监听错误：没有事件码" + EventCentTypeName(code));
    }
    auto& chain = found->second;
    if (!chain || chain->Empty()) {
        throw EventCenterException("移除监听错误：事件" + EventCentTypeName(code) +
                                   "没有对应的委托");
    }
    if (chain->signature->type != signature.type) {
        throw EventCenterException("移除监听错误：尝试为事件" + EventCentTypeName(code) +
                                   "移除不同类型的委托，当前委托类型为" + chain->signature->name +
                                   "，要移除的委托类型为" + signature.name);
    }
    return Unshared(chain);
}

// Runs after the caller has taken its listener out. Erasing the emptied entry lets the next
// broadcast find no code and return quietly, where an empty chain would make it throw.
void EventCenter::OnListenerRemoved(EventCentType code) {
    auto found = Table().find(static_cast<std::int32_t>(code));
    if (found != Table().end() && (!found->second || found->second->Empty())) {
        Table().erase(found);
    }
}

std::shared_ptr<EventCenter::Chain> EventCenter::ChainToBroadcast(EventCentType code,
                                                                  const Signature& signature) {
    auto found = Table().find(static_cast<std::int32_t>(code));
    // A code without listeners is no error; the broadcast just ends.
    if (found == Table().end()) return nullptr;
    const auto& chain = found->second;
    if (!chain || chain->Empty() || chain->signature->type != signature.type) {
        throw EventCenterException("广播事件错误：事件" + EventCentTypeName(code) +
                                   "对应委托具有不同的类型");
    }
    // Returning the pointer by value raises the use count, which is what Unshared tests.
    return chain;
}
