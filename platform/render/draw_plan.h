#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/render_frame.h"

namespace engine {

/// One draw call: a mesh drawn for a run of instances, or one run of dynamic geometry.
struct DrawCommand {
    const Material* material = nullptr;  ///< Surface.
    const Mesh* mesh = nullptr;          ///< Geometry; null for dynamic geometry.
    uint32_t first = 0;  ///< Mesh: first slot in `DrawPlan::instances`. Dynamic: draw index.
    uint32_t count = 0;  ///< Mesh: number of instances. Dynamic: 1.
};

/// The ordered draw calls of a pass; kept between frames so planning does not allocate.
struct DrawPlan {
    std::vector<uint32_t> instances;    ///< Item indices, grouped by command.
    std::vector<DrawCommand> commands;  ///< Draw calls in order.

    /// Internal sort scratch.
    struct Entry {
        int queue;
        float distance;
        uint64_t material;
        uint64_t mesh;
        uint32_t index;
        bool dynamic;
    };
    std::vector<Entry> scratch;  ///< Reused sort buffer.
    std::vector<Entry> groups;   ///< Reused group buffer.
};

/// Orders a camera pass: opaque queues first, equal mesh-material pairs merged into instanced
/// draws ordered front to back; then transparent queues back to front, merging only neighbours.
/// With `instancing` off every mesh item is its own draw call.
void PlanViewDraws(const RenderView& view, bool instancing, DrawPlan& plan);

/// Orders a shadow pass over the given caster items, one draw per mesh when instancing.
void PlanShadowDraws(const std::vector<DrawItem>& items, const std::vector<uint32_t>& casters,
                     bool instancing, DrawPlan& plan);

}  // namespace engine
