#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/handle.h"
#include "platform/engine/type_builder.h"

namespace engine::ui {

/// The argument an authored call passes.
enum class CallArgument { None, Int, Float, Bool, String };
void DescribeEnum(EnumBuilder<CallArgument>& e);

/// One authored call: a method by name on a component (by type name) of a target object,
/// with a fixed argument, found through the reflection registry.
struct PersistentCall {
    Handle<SceneObject> target;                  ///< The object whose component is called.
    std::string component;                       ///< Its component's type name.
    std::string method;                          ///< The method's name.
    CallArgument argument = CallArgument::None;  ///< Which value below is passed.
    int intValue = 0;
    float floatValue = 0.0f;
    bool boolValue = false;
    std::string stringValue;
    static void Describe(TypeBuilder<PersistentCall>& t);
};

/// A list of handlers run in order: the authored calls, then those added in code.
class UiEvent {
  public:
    std::vector<PersistentCall> calls;  ///< Authored calls.

    /// Appends a handler run after the authored calls.
    void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    /// Drops the handlers added in code.
    void RemoveAllListeners() { listeners_.clear(); }
    /// Number of handlers added in code.
    size_t ListenerCount() const { return listeners_.size(); }
    /// Runs every handler; calls that do not bind are skipped (see CheckCalls).
    void Invoke() const;
    /// Reports, as content errors naming `owner` and the item, every authored call whose
    /// target, component or method is missing or whose argument does not fit; true when all
    /// bind.
    bool CheckCalls(const Component& owner, std::string_view eventName) const;

    static void Describe(TypeBuilder<UiEvent>& t) { t.Field("calls", &UiEvent::calls); }

  private:
    std::vector<std::function<void()>> listeners_;
};

/// Runs one authored call; false (and no call) when it does not bind, with `why` set.
bool InvokeCall(const PersistentCall& call, std::string* why = nullptr);

}  // namespace engine::ui
