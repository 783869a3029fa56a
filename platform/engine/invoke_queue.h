#pragma once
// Internal: delayed calls of components' own methods by name, on scaled time.

#include "platform/engine/component.h"
#include "platform/engine/time.h"
#include "platform/engine/type_info.h"

#include <vector>

namespace engine::detail {

class InvokeQueue {
  public:
    explicit InvokeQueue(const Clock& clock) : clock_(clock) {}

    /// Queues a call of `method` on `owner` after `delay` seconds, repeating every `rate`
    /// seconds when `repeating`.
    void Add(Component& owner, const MethodInfo& method, float delay, float rate, bool repeating);
    /// Cancels the calls of one method (hash) or, with hash 0, all calls of `owner`.
    void Cancel(Component& owner, uint64_t hash);
    /// True while a call of the method (hash; 0 for any) is pending.
    bool Pending(const Component& owner, uint64_t hash) const;
    /// Runs the calls that are due.
    void RunDue();
    /// Drops every call.
    void Clear();

  private:
    struct Entry {
        Component* owner;
        const MethodInfo* method;
        double due;
        float rate;
        bool repeating;
        bool alive;
    };
    void Compact();

    const Clock& clock_;
    std::vector<Entry> entries_;
    bool holes_ = false;
};

}  // namespace engine::detail
