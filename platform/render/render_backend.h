#pragma once

#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/render/image.h"
#include "platform/render/render_frame.h"

namespace engine {

/// A drawing back end: GL on a window (or the offscreen driver), or null for headless runs.
/// A frame is BeginFrame, any number of DrawView calls (one per camera), DrawOverlay, EndFrame.
class RenderBackend {
  public:
    virtual ~RenderBackend() = default;

    /// "gl" or "null".
    virtual std::string_view Name() const = 0;
    /// True when frames are really drawn and can be read back.
    virtual bool HasGpu() const = 0;
    /// Starts a frame for a screen of the given size in pixels.
    virtual void BeginFrame(glm::ivec2 screenSize) = 0;
    /// Draws one camera's view into its target (the screen when the view has none).
    virtual void DrawView(const RenderView& view) = 0;
    /// Draws screen-space text and images over everything.
    virtual void DrawOverlay(const Overlay& overlay) = 0;
    /// Finishes the frame and puts it on the window's back buffer.
    virtual void EndFrame() = 0;
    /// Copies the last finished frame (top row first); false with a reason when impossible.
    virtual bool ReadFrame(Image& out, std::string& error) = 0;
    /// Reads a render-target texture back (top row first); false with a reason when impossible.
    virtual bool ReadTexture(const Texture& target, Image& out, std::string& error) = 0;
    /// Gets the shader variant of a material ready now (skinned or rigid), so that its first
    /// draw does not stall on a compile; back ends without shaders do nothing.
    virtual void Prewarm(const Material& material, bool skinned) {
        (void)material;
        (void)skinned;
    }
    /// Counts of the last finished frame.
    const RenderStats& Stats() const { return stats_; }
    /// Whether equal mesh-material pairs share one instanced draw (on by default).
    bool Instancing() const { return instancing_; }
    /// Switches instanced drawing on or off.
    void SetInstancing(bool on) { instancing_ = on; }
    /// Size of the screen of the current or last frame, in pixels.
    glm::ivec2 ScreenSize() const { return screenSize_; }

  protected:
    RenderStats stats_;
    RenderStats pending_;
    bool instancing_ = true;
    glm::ivec2 screenSize_{1280, 720};
};

}  // namespace engine
