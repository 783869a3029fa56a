/*
 * Counts the views, draws, instances and triangles of a frame without drawing. BeginFrame clears
 * the pending counts, the draw calls add to them, and EndFrame publishes them as the finished
 * statistics, so a half-counted frame does not show up there.
 */
#include "platform/render/null_backend.h"

namespace engine {

void NullBackend::BeginFrame(glm::ivec2 screenSize) {
    screenSize_ = screenSize;
    pending_ = {};
}

void NullBackend::DrawView(const RenderView& view) {
    PlanViewDraws(view, instancing_, plan_);
    ++pending_.views;
    pending_.drawCalls += int(plan_.commands.size());
    for (const DrawCommand& c : plan_.commands) {
        if (c.mesh) {
            pending_.instances += int(c.count);
            // Three indices make a triangle and each instance repeats the mesh: 4 instances of 36
            // indices add 48.
            pending_.triangles += int(c.count * c.mesh->Indices().size() / 3);
        } else {
            // Without a mesh, `first` selects an entry of the view's dynamic draws, which has
            // plain vertices and adds no instances.
            pending_.triangles += int(view.dynamicDraws[c.first].vertexCount / 3);
        }
    }
}

void NullBackend::DrawOverlay(const Overlay& overlay) {
    // The draws the GL back end would make: clipped-away ones are skipped there too.
    OverlayDrawOrder(overlay, overlayOrder_);
    pending_.drawCalls += int(overlayOrder_.size());
}

void NullBackend::EndFrame() {
    stats_ = pending_;
}

bool NullBackend::ReadFrame(Image&, std::string& error) {
    error =
        "the null back end of a headless run draws no pixels (run without --headless, "
        "e.g. with SDL_VIDEODRIVER=offscreen)";
    return false;
}

bool NullBackend::ReadTexture(const Texture& target, Image&, std::string& error) {
    error = "the null back end draws no pixels into \"" + target.Name() + "\"";
    return false;
}

}  // namespace engine
