#pragma once

#include <vector>

#include "platform/render/render_backend.h"

namespace engine::testing {

// A back end that draws nothing and keeps what each frame handed it.
class RecordingBackend final : public RenderBackend {
  public:
    struct Log {
        std::vector<ViewData> views;                         // every view, in drawing order
        std::vector<std::vector<ColorVertex>> overlays;      // each frame's overlay vertices
        std::vector<std::vector<OverlayDraw>> overlayDraws;  // and its draws
    };
    explicit RecordingBackend(Log& log) : log_(log) {}

    std::string_view Name() const override { return "recording"; }
    bool HasGpu() const override { return false; }
    void BeginFrame(glm::ivec2) override {}
    void DrawView(const RenderView& view) override { log_.views.push_back(view.view); }
    void DrawOverlay(const Overlay& overlay) override {
        log_.overlays.push_back(overlay.vertices);
        log_.overlayDraws.push_back(overlay.draws);
    }
    void EndFrame() override {}
    bool ReadFrame(Image&, std::string&) override { return false; }
    bool ReadTexture(const Texture&, Image&, std::string&) override { return false; }

  private:
    Log& log_;
};

}  // namespace engine::testing
