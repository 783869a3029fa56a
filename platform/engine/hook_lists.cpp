#include "platform/engine/hook_lists.h"

#include "platform/engine/load_error.h"
#include "platform/engine/log.h"
#include "platform/engine/type_info.h"
#include "platform/engine/world.h"

#include <exception>

namespace engine::detail {

void LogHookException(Component& c, std::string_view hook) {
    std::string what = "unknown exception";
    bool badContent = false;
    try {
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
        if ((mask & (1u << l)) && c.hookIndex_[l] < 0) {
            c.hookIndex_[l] = static_cast<int32_t>(lists_[l].size());
            lists_[l].push_back(&c);
        }
    }
}

void HookLists::Leave(Component& c) {
    for (int l = 0; l < kListCount; ++l) {
        if (c.hookIndex_[l] >= 0) {
            lists_[l][c.hookIndex_[l]] = nullptr;
            c.hookIndex_[l] = -1;
            holes_[l] = true;
        }
    }
    if (c.startIndex_ >= 0) {
        starts_[c.startIndex_] = nullptr;
        c.startIndex_ = -1;
    }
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
        if (c->live_) AddToLists(*c);
    }
    starts_.clear();
}

void HookLists::Run(HookList list) {
    std::vector<Component*>& l = lists_[list];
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

void HookLists::Compact() {
    for (int l = 0; l < kListCount; ++l) {
        if (!holes_[l]) continue;
        holes_[l] = false;
        std::vector<Component*>& list = lists_[l];
        size_t out = 0;
        for (Component* c : list) {
            if (!c) continue;
            c->hookIndex_[l] = static_cast<int32_t>(out);
            list[out++] = c;
        }
        list.resize(out);
    }
}

}  // namespace engine::detail
