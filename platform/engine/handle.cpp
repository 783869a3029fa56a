/*
 * Keeps a table that maps slot ids to object pointers, so that a handle can find out that its
 * target is gone. AcquireSlot reuses a released slot or appends one, ReleaseSlot retires it, and
 * ResolveSlot gives the pointer only while the generations match.
 */
#include "platform/engine/handle.h"

#include "platform/engine/scene_object.h"

#include <vector>

namespace engine::detail {
namespace {

struct Slot {
    void* target = nullptr;
    uint32_t generation = 1;
    uint32_t nextFree = 0;
};

struct SlotTable {
    std::vector<Slot> slots{1};  // index 0 stays unused: it means "none"
    uint32_t freeHead = 0;
    size_t live = 0;
};

SlotTable& Table() {
    static SlotTable table;
    return table;
}

}  // namespace

SlotId AcquireSlot(void* target) {
    SlotTable& t = Table();
    uint32_t index;
    if (t.freeHead != 0) {
        index = t.freeHead;
        // Released slots form a list linked by nextFree; 0 ends it, as index 0 is never handed
        // out.
        t.freeHead = t.slots[index].nextFree;
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.emplace_back();
    }
    Slot& s = t.slots[index];
    s.target = target;
    ++t.live;
    return {index, s.generation};
}

void ReleaseSlot(SlotId id) {
    SlotTable& t = Table();
    if (id.index == 0 || id.index >= t.slots.size()) return;
    Slot& s = t.slots[id.index];
    if (s.generation != id.generation) return;
    s.target = nullptr;
    // Makes older ids stale: after the release of {3, 1}, slot 3 has generation 2, so {3, 1}
    // resolves to null and a second release does nothing.
    ++s.generation;
    s.nextFree = t.freeHead;
    t.freeHead = id.index;
    --t.live;
}

void* ResolveSlot(SlotId id) {
    const SlotTable& t = Table();
    if (id.index == 0 || id.index >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[id.index];
    return s.generation == id.generation ? s.target : nullptr;
}

size_t LiveSlotCount() {
    return Table().live;
}

Transform& TransformOfObject(SceneObject* object) {
    return object->Transform();
}

SlotId SlotOfTransformOwner(Transform* transform) {
    return transform->Object().HandleSlot();
}

}  // namespace engine::detail
