/*
 * Keeps frame statistics in place of drawing: each view is planned into commands whose totals
 * gather in the pending counts, and EndFrame makes them the current ones. Reading pixels back
 * fails with a message.
 */
#include "platform/render/null_renderer.h"

namespace engine {

void NullRenderer::BeginFrame(glm::ivec2 screenSize) {
    screenSize_ = screenSize;
    pending_ = {};
}

void NullRenderer::DrawView(const RenderView& view) {
    PlanViewDraws(view, instancing_, plan_);
    ++pending_.views;
    pending_.drawCalls += int(plan_.commands.size());
    for (const DrawCommand& c : plan_.commands) {
        if (c.mesh) {
            pending_.instances += int(c.count);
            // The product is taken before the division: 2 instances of 6 indices give 12 / 3 = 4
            // triangles.
            pending_.triangles += int(c.count * c.mesh->Indices().size() / 3);
        } else {
            pending_.triangles += int(view.dynamicDraws[c.first].vertexCount / 3);
        }
    }
}

void NullRenderer::DrawOverlay(const Overlay& overlay) {
    // Each entry of the overlay's draw list counts as one draw call.
    pending_.drawCalls += int(overlay.draws.size());
}

void NullRenderer::EndFrame() {
    stats_ = pending_;
}

bool NullRenderer::ReadFrame(Image&, std::string& error) {
    error =
        "the null renderer of a headless run draws no pixels (run without --headless, "
        "e.g. with SDL_VIDEODRIVER=offscreen)";
    return false;
}

bool NullRenderer::ReadTexture(const Texture& target, Image&, std::string& error) {
    error = "the null renderer draws no pixels into \"" + target.Name() + "\"";
    return false;
}

}  // namespace engine
