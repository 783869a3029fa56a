#pragma once

#include <memory>
#include <string>
#include <vector>

#include <epoxy/gl.h>

#include "platform/render/draw_plan.h"
#include "platform/render/gl/gl_programs.h"
#include "platform/render/gl/gl_resources.h"
#include "platform/render/gl/gl_state.h"
#include "platform/render/render_backend.h"
#include "platform/render/shadow_fit.h"

namespace engine::gl {

/// The OpenGL 3.3 core back end. With `keepFrames` frames are drawn into an offscreen colour
/// buffer that is copied to the window at EndFrame, so the last frame can be read back at any
/// time (screenshots, pixel checks); without it they go straight into the window, which saves
/// that full-screen copy on every frame.
class GlBackend final : public RenderBackend {
  public:
    /// How to build the back end.
    struct Options {
        ShaderDialect dialect = ShaderDialect::Glsl330;  ///< GLSL dialect of every shader.
        ShaderLoader shaderLoader;                       ///< Finds shaders that are not built in.
        int shadowMapSize = 2048;                        ///< Shadow map width and height.
        bool keepFrames = true;  ///< Keep the last frame readable by ReadFrame.
    };

    /// Needs a current GL 3.3 core context; null with `error` set when GL or a built-in shader
    /// fails.
    static std::unique_ptr<GlBackend> Create(Options options, std::string& error);
    ~GlBackend() override;

    std::string_view Name() const override { return "gl"; }
    bool HasGpu() const override { return true; }
    void BeginFrame(glm::ivec2 screenSize) override;
    void DrawView(const RenderView& view) override;
    void DrawOverlay(const Overlay& overlay) override;
    void EndFrame() override;
    bool ReadFrame(Image& out, std::string& error) override;
    bool ReadTexture(const Texture& target, Image& out, std::string& error) override;
    void Prewarm(const Material& material, bool skinned) override;

    /// The program cache (to check custom shaders up front).
    GlPrograms& Programs() { return programs_; }
    /// Texture rows uploaded so far (partial uploads count only their rows).
    uint64_t UploadedTextureRows() const { return resources_ ? resources_->UploadedRows() : 0; }

  private:
    GlBackend() = default;
    bool Init(Options options, std::string& error);
    void EnsureScreenTarget(glm::ivec2 size);
    GLuint ScreenFramebuffer() const { return options_.keepFrames ? screenFbo_ : 0; }
    void ClearScreenOnce();
    // Copies an RGBA framebuffer of `size` pixels into `out`, top row first.
    void ReadPixels(GLuint framebuffer, glm::ivec2 size, Image& out);
    bool RenderShadowMap(const RenderView& view, ShadowVolume& volume);
    void UploadInstances(const std::vector<DrawItem>& items, const DrawPlan& plan);
    void UploadVertices(const std::vector<ColorVertex>& vertices);
    void UploadPalettes(const std::vector<PaletteMatrix>& palettes);
    void BindInstances(uint32_t first);
    void UseProgram(const GlProgram& program, const RenderView& view, const ShadowVolume* shadow,
                    bool shadowsOn);
    void SetMaterial(const GlProgram& program, const Material& material, bool fallback);
    void BindTexture(int unit, const Texture* texture);
    // Draws one triangle with a program into a small target of the screen's formats, so the
    // driver finishes compiling it (many compile at first draw, not at link).
    void WarmUp(const GlProgram& program, const Material* material, bool skinned);

    Options options_;
    GlState state_;
    GlPrograms programs_;
    std::unique_ptr<GlResources> resources_;
    GLuint instanceBuffer_ = 0;
    GLuint dynamicVao_ = 0, dynamicVbo_ = 0;
    GLuint screenFbo_ = 0, screenColor_ = 0, screenDepth_ = 0;
    glm::ivec2 screenTargetSize_{0, 0};
    GLuint shadowFbo_ = 0, shadowTexture_ = 0;
    GLuint paletteTexture_ = 0;
    int paletteRows_ = 0;
    GLuint warmFbo_ = 0, warmColor_ = 0, warmDepth_ = 0;
    std::vector<uint64_t> warmed_;  // program and fixed-function state already drawn once
    std::unique_ptr<Mesh> warmRigid_, warmSkinned_;  // one triangle of each vertex layout
    DrawPlan plan_, shadowPlan_;
    std::vector<uint32_t> overlayOrder_;  // overlay draws in drawing order, reused
    std::vector<glm::mat4> instanceData_;
    std::vector<uint32_t> casters_;
    uint64_t frame_ = 0;
    bool haveFrame_ = false;
    bool screenCleared_ = false;  // this frame's screen has had its one full clear
    bool reportedGlError_ = false;
    GLuint currentProgram_ = 0;
    const Material* currentMaterial_ = nullptr;
};

}  // namespace engine::gl
