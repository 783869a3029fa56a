/*
 * Turns a view's items, or a list of shadow casters, into an ordered list of draw commands.
 * Candidates are collected as small sort entries, sorted, and then neighbours with the same mesh
 * and material are merged into instanced draws. Opaque entries are ordered to save pixel work,
 * transparent ones to blend correctly. A mesh command refers to a range of the plan's instance
 * list, whose values index the items; a dynamic command refers directly to its dynamic draw. Each
 * call clears the lists it uses, so one plan can be reused.
 */
#include "platform/render/draw_plan.h"

#include <algorithm>
#include <tuple>

namespace engine {
namespace {

using Entry = DrawPlan::Entry;

// Dynamic draws never match, because each has its own vertex range.
bool SameGroup(const Entry& a, const Entry& b) {
    return !a.dynamic && !b.dynamic && a.queue == b.queue && a.material == b.material &&
           a.mesh == b.mesh;
}

// Appends commands for entries [begin, end) already in draw order, merging equal neighbours.
template <typename It>
void EmitRuns(It begin, It end, const RenderView* view, const std::vector<DrawItem>& items,
              bool instancing, DrawPlan& plan) {
    // Only neighbours merge; the order is never changed. Entries with pairs P, P, Q give one
    // command starting at instance 0 with count 2 and another starting at 2 with count 1. Without
    // instancing every run has length 1.
    for (It it = begin; it != end;) {
        It runEnd = it + 1;
        if (instancing)
            while (runEnd != end && SameGroup(*it, *runEnd)) ++runEnd;
        if (it->dynamic) {
            plan.commands.push_back(
                {view->dynamicDraws[it->index].material, nullptr, it->index, 1});
        } else {
            const DrawItem& item = items[it->index];
            plan.commands.push_back(
                {item.material, item.mesh, uint32_t(plan.instances.size()), uint32_t(runEnd - it)});
            for (It k = it; k != runEnd; ++k) plan.instances.push_back(k->index);
        }
        it = runEnd;
    }
}

}  // namespace

void PlanViewDraws(const RenderView& view, bool instancing, DrawPlan& plan) {
    plan.instances.clear();
    plan.commands.clear();
    plan.scratch.clear();
    plan.groups.clear();
    const glm::vec3 eye = view.view.eye;

    for (uint32_t i = 0; i < view.items.size(); ++i) {
        const DrawItem& item = view.items[i];
        if (!item.visible || !item.mesh || !item.material) continue;
        const float d = glm::length(item.worldBounds.Center() - eye);
        plan.scratch.push_back(
            {item.material->RenderQueue(), d, item.material->Id(), item.mesh->Id(), i, false});
    }
    for (uint32_t i = 0; i < view.dynamicDraws.size(); ++i) {
        const DynamicDraw& draw = view.dynamicDraws[i];
        if (!draw.material || draw.vertexCount == 0) continue;
        // Material and mesh keys stay 0, since dynamic draws are not grouped.
        plan.scratch.push_back(
            {draw.material->RenderQueue(), glm::length(draw.center - eye), 0, 0, i, true});
    }

    // The partition may shuffle entries, but the sorts below end with the index as tie-breaker, so
    // the final order does not depend on it.
    auto transparentBegin =
        std::partition(plan.scratch.begin(), plan.scratch.end(),
                       [](const Entry& e) { return e.queue < kTransparentQueueStart; });

    // Opaque: gather equal pairs, nearest first inside a pair, then order the pairs by their
    // nearest member so the depth test rejects hidden pixels early.
    std::sort(plan.scratch.begin(), transparentBegin, [](const Entry& a, const Entry& b) {
        return std::tie(a.queue, a.dynamic, a.material, a.mesh, a.distance, a.index) <
               std::tie(b.queue, b.dynamic, b.material, b.mesh, b.distance, b.index);
    });
    for (auto it = plan.scratch.begin(); it != transparentBegin;) {
        auto runEnd = it + 1;
        if (instancing)
            while (runEnd != transparentBegin && SameGroup(*it, *runEnd)) ++runEnd;
        // The run is sorted by distance, so its first entry carries the nearest distance for the
        // whole group.
        Entry group = *it;
        group.index = uint32_t(it - plan.scratch.begin());  // where the run starts
        group.mesh = uint64_t(runEnd - it);                 // run length
        plan.groups.push_back(group);
        it = runEnd;
    }
    // If pair P has items at 5 and 30 and pair Q one at 10, P's group goes first and the result is
    // 5, 30, 10. Queue order still comes before distance.
    std::sort(plan.groups.begin(), plan.groups.end(), [](const Entry& a, const Entry& b) {
        return std::tie(a.queue, a.distance, a.index) < std::tie(b.queue, b.distance, b.index);
    });
    for (const Entry& g : plan.groups) {
        auto begin = plan.scratch.begin() + g.index;
        EmitRuns(begin, begin + g.mesh, &view, view.items, instancing, plan);
    }

    // Transparent: strictly far to near; neighbours with the same pair still share a draw.
    std::sort(transparentBegin, plan.scratch.end(), [](const Entry& a, const Entry& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.distance != b.distance) return a.distance > b.distance;
        return std::tie(a.dynamic, a.index) < std::tie(b.dynamic, b.index);
    });
    // Items at 30 and 10 sharing a pair, with another pair at 20 between them, stay three draws;
    // merging them would break the blending order.
    EmitRuns(transparentBegin, plan.scratch.end(), &view, view.items, instancing, plan);
}

// The casters are indices into items. Visibility is not tested here, so casters the camera cannot
// see are included.
void PlanShadowDraws(const std::vector<DrawItem>& items, const std::vector<uint32_t>& casters,
                     bool instancing, DrawPlan& plan) {
    plan.instances.clear();
    plan.commands.clear();
    plan.scratch.clear();
    for (uint32_t i : casters) {
        const DrawItem& item = items[i];
        if (!item.mesh || !item.material) continue;
        // Depth alone matters, so every material of one mesh shares a draw.
        plan.scratch.push_back({0, 0.0f, 0, item.mesh->Id(), i, false});
    }
    std::sort(plan.scratch.begin(), plan.scratch.end(), [](const Entry& a, const Entry& b) {
        return std::tie(a.mesh, a.index) < std::tie(b.mesh, b.index);
    });
    // No view is needed, because none of these entries is dynamic.
    EmitRuns(plan.scratch.begin(), plan.scratch.end(), nullptr, items, instancing, plan);
}

}  // namespace engine
