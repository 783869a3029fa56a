#pragma once
// A uniform grid over the ground plane (x, z) holding the world items that never move, so that
// culling visits only the cells a camera's frustum or shadow box reaches instead of every item.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/render/camera_math.hpp"

namespace engine {

class RenderItem;

/// The grid of still items. Items larger than a few cells sit in one list every query visits.
class StillIndex {
  public:
    /// A grid of `cellSize`-metre squares.
    explicit StillIndex(float cellSize = 64.0f) : cell_(cellSize) {}

    /// Adds an item with its (fixed) world bounds; returns its slot for Remove.
    int Insert(RenderItem* item, const Aabb& bounds);
    /// Removes the item in a slot.
    void Remove(int slot);
    /// Number of items held.
    size_t Size() const { return live_; }

    /// Calls `visit(item, bounds)` once for every item whose cells meet `box` (x and z).
    template <class F>
    void Query(const Aabb& box, F&& visit) {
        ++stamp_;
        auto take = [&](uint32_t id) {
            Record& r = records_[id];
            if (r.stamp == stamp_) return;
            r.stamp = stamp_;
            visit(r.item, r.bounds);
        };
        for (uint32_t id : large_) take(id);
        const glm::ivec2 lo = CellOf(box.min), hi = CellOf(box.max);
        if (int64_t(hi.x - lo.x + 1) * int64_t(hi.y - lo.y + 1) > int64_t(cells_.size())) {
            for (auto& [key, ids] : cells_)  // a box wider than the filled grid: walk the cells
                for (uint32_t id : ids) take(id);
            return;
        }
        for (int z = lo.y; z <= hi.y; ++z)
            for (int x = lo.x; x <= hi.x; ++x) {
                auto it = cells_.find(Key(x, z));
                if (it == cells_.end()) continue;
                for (uint32_t id : it->second) take(id);
            }
    }

  private:
    struct Record {
        RenderItem* item = nullptr;
        Aabb bounds;
        glm::ivec2 lo{0}, hi{0};
        bool large = false;
        uint32_t stamp = 0;
    };
    glm::ivec2 CellOf(const glm::vec3& p) const;
    static int64_t Key(int x, int z) { return (int64_t(x) << 32) ^ int64_t(uint32_t(z)); }
    static void Erase(std::vector<uint32_t>& list, uint32_t id);

    float cell_;
    std::vector<Record> records_;
    std::vector<uint32_t> free_;
    std::unordered_map<int64_t, std::vector<uint32_t>> cells_;
    std::vector<uint32_t> large_;
    uint32_t stamp_ = 0;
    size_t live_ = 0;
};

}  // namespace engine
