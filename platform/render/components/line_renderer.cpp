/*
 * Turns a list of points into a camera-facing ribbon in two steps. UpdateBounds converts the
 * points to world space, keeps them in world_ and measures their box; AppendTo then builds
 * vertices from that cached list for each view. A changed point therefore shows only after
 * UpdateBounds has run again.
 */
#include "platform/render/components/line_renderer.h"

#include "platform/engine/scene_object.h"
#include "platform/render/bounds.h"
#include "platform/render/material_assets.h"

namespace engine {

void LineRenderer::Describe(TypeBuilder<LineRenderer>& t) {
    t.Name("LineRenderer")
        .Base<Renderer>()
        .Field("positions", &LineRenderer::positions)
        .Field("startWidth", &LineRenderer::startWidth)
        .Field("endWidth", &LineRenderer::endWidth)
        .Field("startColor", &LineRenderer::startColor)
        .Field("endColor", &LineRenderer::endColor)
        .Field("useWorldSpace", &LineRenderer::useWorldSpace)
        .Field("loop", &LineRenderer::loop);
}

std::shared_ptr<engine::Material> LineRenderer::DefaultMaterial() const {
    return DefaultParticleMaterial();
}

void LineRenderer::SetPositionCount(int count) {
    // A negative count is raised to zero before the cast, which would otherwise turn it into an
    // enormous size.
    positions.resize(size_t(std::max(count, 0)));
}

void LineRenderer::SetPosition(int index, const glm::vec3& position) {
    if (index >= 0 && index < PositionCount()) positions[size_t(index)] = position;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < PositionCount() ? positions[size_t(index)] : glm::vec3(0.0f);
}

void LineRenderer::UpdateBounds(glm::mat4& model, Aabb& worldBounds) {
    model = Transform().LocalToWorld();
    world_.resize(positions.size());
    for (size_t i = 0; i < positions.size(); ++i)
        world_[i] = useWorldSpace ? positions[i] : glm::vec3(model * glm::vec4(positions[i], 1));
    // The box starts at a real point, so it is not stretched to the world origin; with no points
    // it collapses onto the object's position.
    const glm::vec3 origin = world_.empty() ? glm::vec3(model[3]) : world_[0];
    worldBounds = {origin, origin};
    for (const glm::vec3& p : world_) Encapsulate(worldBounds, p);
    // The ribbon reaches half its width to either side of the points. Widths 0.2 and 0.6 grow the
    // box by 0.3 on every side.
    const float half = 0.5f * std::max(startWidth, endWidth);
    worldBounds.min -= half;
    worldBounds.max += half;
}

void LineRenderer::AppendTo(ViewContext& context) {
    if (!context.visible || world_.size() < 2) return;
    RenderView& view = context.view;
    LineStyle style;
    style.startWidth = startWidth;
    style.endWidth = endWidth;
    style.startColor = startColor.ToVec4();
    style.endColor = endColor.ToVec4();
    style.loop = loop;
    // The vertex list is shared by the view, so the range is measured around the append: 100
    // vertices before and 124 after give first 100 and count 24.
    const uint32_t first = uint32_t(view.dynamicVertices.size());
    AppendLineRibbon(world_, style, view.view.eye, view.dynamicVertices);
    const uint32_t count = uint32_t(view.dynamicVertices.size()) - first;
    // Each material draws the same vertex range again, so the ribbon is built once per view.
    for (const auto& m : SharedMaterials())
        view.dynamicDraws.push_back({m.get(), first, count, worldBounds_.Center()});
}

}  // namespace engine
