/*
 * Files each still item under every grid cell its x/z bounds touch, or in one shared list when it
 * spans too many cells, and takes it out again. Insert hands out a slot that identifies the item
 * in the records, cells and large list until Remove frees it for reuse. Remove walks the cell
 * range stored at insertion, so that range must not change in between.
 */
#include "platform/render/still_index.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Items reaching over more cells than this a side go to the list every query visits.
constexpr int kLargeCells = 8;

}  // namespace

glm::ivec2 StillIndex::CellOf(const glm::vec3& p) const {
    // Clamped so far-off or infinite bounds cannot overflow the cell numbers.
    const auto cell = [&](float v) {
        return int(std::clamp(std::floor(v / cell_), -1.0e6f, 1.0e6f));
    };
    return {cell(p.x), cell(p.z)};
}

void StillIndex::Erase(std::vector<uint32_t>& list, uint32_t id) {
    auto it = std::find(list.begin(), list.end(), id);
    if (it == list.end()) return;
    *it = list.back();
    list.pop_back();
}

int StillIndex::Insert(RenderItem* item, const Aabb& bounds) {
    uint32_t id;
    if (!free_.empty()) {
        id = free_.back();
        free_.pop_back();
    } else {
        id = uint32_t(records_.size());
        records_.emplace_back();
    }
    Record& r = records_[id];
    r.item = item;
    r.bounds = bounds;
    r.lo = CellOf(bounds.min);
    r.hi = CellOf(bounds.max);
    // The difference is one less than the cell count: cells 0 to 7 stay in the grid, 0 to 8 count
    // as large.
    r.large = r.hi.x - r.lo.x >= kLargeCells || r.hi.y - r.lo.y >= kLargeCells;
    if (r.large) {
        large_.push_back(id);
    } else {
        for (int z = r.lo.y; z <= r.hi.y; ++z)
            for (int x = r.lo.x; x <= r.hi.x; ++x) cells_[Key(x, z)].push_back(id);
    }
    ++live_;
    return int(id);
}

void StillIndex::Remove(int slot) {
    // A null item marks a freed slot, so removing twice cannot put one id on the free list twice.
    if (slot < 0 || size_t(slot) >= records_.size() || !records_[size_t(slot)].item) return;
    const uint32_t id = uint32_t(slot);
    Record& r = records_[id];
    if (r.large) {
        Erase(large_, id);
    } else {
        for (int z = r.lo.y; z <= r.hi.y; ++z)
            for (int x = r.lo.x; x <= r.hi.x; ++x) {
                auto it = cells_.find(Key(x, z));
                if (it == cells_.end()) continue;
                Erase(it->second, id);
                if (it->second.empty()) cells_.erase(it);
            }
    }
    r.item = nullptr;
    free_.push_back(id);
    --live_;
}

}  // namespace engine
