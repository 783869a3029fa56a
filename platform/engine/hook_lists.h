#pragma once
// Internal: the lists of components per per-frame hook, and components waiting for Start.
// Each list runs in buckets of equal update order (lower first; most types share order 0,
// so a frame walks one array). Removal leaves a hole that Compact closes at the end of the
// frame, and what joins the list that is running waits aside until it is over, so lists can
// change while they are being run.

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
    size_t Size(HookList list) const;

  private:
    // The components of one update order, in the order they joined.
    struct Bucket {
        int order;
        std::vector<Component*> items;
    };
    void AddToLists(Component& c);
    void AddToBucket(HookList list, Component& c);
    Bucket& BucketOf(HookList list, int order);

    // A component's hookIndex_ is its place in its bucket (>= 0), or -2 - its place among
    // those that joined while its list ran (added_), or -1 when it is off the list.
    std::vector<Bucket> buckets_[kListCount];
    std::vector<Component*> added_[kListCount];
    bool holes_[kListCount] = {};
    int running_ = -1;  // the list being run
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
