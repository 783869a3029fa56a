#pragma once
// Internal: the lists of components per per-frame hook, and components waiting for Start.
// Removal leaves a hole that Compact closes at the end of the frame, so lists can change
// while they are being run.

#include "platform/engine/component.h"

#include <string_view>
#include <vector>

namespace engine::detail {

enum HookList : int { kListUpdate = 0, kListLateUpdate = 1, kListFixedUpdate = 2, kListCount = 3 };

class HookLists {
  public:
    /// Puts a live component on its lists (started) or on the start list (not yet started).
    void Join(Component& c);
    /// Takes a component off every list.
    void Leave(Component& c);
    /// Runs Start on every waiting component, then puts the live ones on their lists.
    void RunStarts();
    /// Runs one hook over its list (entries added meanwhile wait for the next frame).
    void Run(HookList list);
    /// Closes the holes left by removals.
    void Compact();
    /// Number of components on a list.
    size_t Size(HookList list) const { return lists_[list].size(); }

  private:
    void AddToLists(Component& c);

    std::vector<Component*> lists_[kListCount];
    bool holes_[kListCount] = {};
    std::vector<Component*> starts_;
};

/// Runs a hook, logging an exception instead of letting it end the frame.
template <class F>
void GuardHook(Component& c, std::string_view hook, F&& call);
/// Logs the exception being handled as thrown by `hook` of `c` (naming type, method and
/// object); a LoadError counts as a content error of the world.
void LogHookException(Component& c, std::string_view hook);

template <class F>
void GuardHook(Component& c, std::string_view hook, F&& call) {
    try {
        call();
    } catch (...) {
        LogHookException(c, hook);
    }
}

}  // namespace engine::detail
