/*
 * Keeps components in per-hook lists, bucketed by update order, and calls their hooks. A component
 * waits in starts_ until RunStarts calls its Start and files it under the hooks in its type's
 * mask; Run then walks the buckets of one hook. The indexes stored on the component mirror its
 * position here, so Leave can blank an entry without searching. Blanked entries stay until
 * Compact, which moves entries and so must not be called while a list runs.
 */
#include "platform/engine/hook_lists.h"

#include "platform/engine/load_error.h"
#include "platform/engine/log.h"
#include "platform/engine/type_info.h"
#include "platform/engine/world.h"

#include <algorithm>
#include <exception>

namespace engine::detail {

void LogHookException(Component& c, std::string_view hook) {
    std::string what = "unknown exception";
    bool badContent = false;
    try {
        // Rethrows the exception in flight to sort it by type, so this must be called from inside
        // a catch block; with none in flight the program ends. LoadError is caught first because
        // it is also a std::exception.
        throw;
    } catch (const LoadError& e) {
        what = e.what();
        badContent = true;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    Log::Error("exception in {}.{} on \"{}\": {}", c.Type().Name(), hook, c.Object().Name(), what);
    if (badContent) c.GetWorld().NoteContentError(what);
}

void HookLists::Join(Component& c) {
    if (c.started_) {
        AddToLists(c);
    } else if (c.startIndex_ < 0) {
        c.startIndex_ = static_cast<int32_t>(starts_.size());
        starts_.push_back(&c);
    }
}

void HookLists::AddToLists(Component& c) {
    const uint32_t mask = c.Type().HookMask();
    for (int l = 0; l < kListCount; ++l) {
        // Bit l of the mask stands for list l: a mask of 5 (binary 101) means Update and
        // FixedUpdate. An index other than -1 means already listed, so joining twice adds nothing.
        if (!(mask & (1u << l)) || c.hookIndex_[l] != -1) continue;
        if (l == running_) {
            // Joins after the run is over, so the run neither moves nor meets it.
            c.hookIndex_[l] = -2 - static_cast<int32_t>(added_[l].size());
            added_[l].push_back(&c);
        } else {
            AddToBucket(static_cast<HookList>(l), c);
        }
    }
}

void HookLists::AddToBucket(HookList list, Component& c) {
    std::vector<Component*>& items = BucketOf(list, c.Type().UpdateOrder()).items;
    c.hookIndex_[list] = static_cast<int32_t>(items.size());
    items.push_back(&c);
}

HookLists::Bucket& HookLists::BucketOf(HookList list, int order) {
    std::vector<Bucket>& buckets = buckets_[list];
    // Buckets stay sorted: with orders 0 and 10, asking for 5 inserts before 10. An insertion
    // moves buckets, so the returned reference must not be kept.
    auto it = std::lower_bound(buckets.begin(), buckets.end(), order,
                               [](const Bucket& b, int o) { return b.order < o; });
    if (it == buckets.end() || it->order != order) it = buckets.insert(it, Bucket{order, {}});
    return *it;
}

void HookLists::Leave(Component& c) {
    for (int l = 0; l < kListCount; ++l) {
        const int32_t index = c.hookIndex_[l];
        if (index >= 0) {
            BucketOf(static_cast<HookList>(l), c.Type().UpdateOrder()).items[index] = nullptr;
            holes_[l] = true;
        } else if (index <= -2) {
            // Undoes the encoding from AddToLists: place 3 was stored as -5, and -2 - (-5) gives
            // 3.
            added_[l][-2 - index] = nullptr;
        }
        c.hookIndex_[l] = -1;
    }
    if (c.startIndex_ >= 0) {
        starts_[c.startIndex_] = nullptr;
        c.startIndex_ = -1;
    }
}

size_t HookLists::Size(HookList list) const {
    size_t n = 0;
    for (const Bucket& b : buckets_[list]) {
        for (const Component* c : b.items) n += c != nullptr;
    }
    for (const Component* c : added_[list]) n += c != nullptr;
    return n;
}

void HookLists::RunStarts() {
    // Components that become live during a Start get theirs in this same pass.
    for (size_t i = 0; i < starts_.size(); ++i) {
        Component* c = starts_[i];
        if (!c) continue;
        starts_[i] = nullptr;
        c->startIndex_ = -1;
        if (c->IsDestroyPending()) continue;  // destroyed before its first frame: no Start
        c->started_ = true;
        GuardHook(*c, "Start", [c] { c->Start(); });
        // Start may have taken the component out of play, so live_ is read only now. A Start that
        // threw still gets here, since GuardHook swallows the exception.
        if (c->live_) AddToLists(*c);
    }
    starts_.clear();
}

void HookLists::Run(HookList list) {
    running_ = list;
    for (Bucket& bucket : buckets_[list]) {
        std::vector<Component*>& l = bucket.items;
        const size_t n = l.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = l[i];
            if (!c) continue;
            switch (list) {
                case kListUpdate:
                    GuardHook(*c, "Update", [c] { c->Update(); });
                    break;
                case kListLateUpdate:
                    GuardHook(*c, "LateUpdate", [c] { c->LateUpdate(); });
                    break;
                case kListFixedUpdate:
                    GuardHook(*c, "FixedUpdate", [c] { c->FixedUpdate(); });
                    break;
                default:
                    break;
            }
        }
    }
    running_ = -1;
    std::vector<Component*>& added = added_[list];
    for (Component* c : added) {
        if (c) AddToBucket(list, *c);
    }
    added.clear();
}

void HookLists::Compact() {
    for (int l = 0; l < kListCount; ++l) {
        if (!holes_[l]) continue;
        holes_[l] = false;
        for (Bucket& bucket : buckets_[l]) {
            std::vector<Component*>& list = bucket.items;
            size_t out = 0;
            // Writing never overtakes reading, so one pass in place is enough: A, null, C becomes
            // A, C, and C's index drops from 2 to 1.
            for (Component* c : list) {
                if (!c) continue;
                c->hookIndex_[l] = static_cast<int32_t>(out);
                list[out++] = c;
            }
            list.resize(out);
        }
        // Indexes count within a bucket, so dropping empty buckets leaves them valid.
        std::erase_if(buckets_[l], [](const Bucket& b) { return b.items.empty(); });
    }
}

}  // namespace engine::detail
