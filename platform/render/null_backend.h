#pragma once

#include <vector>

#include "platform/render/draw_plan.h"
#include "platform/render/render_backend.h"

namespace engine {

/// The back end of headless runs: plans every camera pass like the GL one (so the counts of
/// those passes match; it draws no shadow pass) but touches no GPU. Reading frames back fails
/// with a clear reason.
class NullBackend final : public RenderBackend {
  public:
    std::string_view Name() const override { return "null"; }
    bool HasGpu() const override { return false; }
    void BeginFrame(glm::ivec2 screenSize) override;
    void DrawView(const RenderView& view) override;
    void DrawOverlay(const Overlay& overlay) override;
    void EndFrame() override;
    bool ReadFrame(Image& out, std::string& error) override;
    bool ReadTexture(const Texture& target, Image& out, std::string& error) override;

  private:
    DrawPlan plan_;
    std::vector<uint32_t> overlayOrder_;
};

}  // namespace engine
