#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <epoxy/gl.h>

#include "platform/render/gl/gl_shader_sources.h"

namespace engine::gl {

/// A linked program and the locations of the uniforms the back end sets (-1 when unused).
struct GlProgram {
    GLuint id = 0;
    GLint viewProj = -1, shadowMatrix = -1, texST = -1, color = -1, mainTex = -1, cutoff = -1;
    GLint eye = -1, fogColor = -1, fogParams = -1, lightDir = -1, lightColor = -1;
    GLint ambient = -1, shadowMap = -1, shadowParams = -1, palette = -1;
};

/// Keyword the back end adds to draw skinned meshes by their bone palettes.
inline constexpr const char* kSkinnedKeyword = "SKINNED";

/// Finds the source of a shader that is not built in; nullopt with `error` set when missing.
using ShaderLoader =
    std::function<std::optional<ShaderSource>(std::string_view name, std::string& error)>;

/// A loader reading "<dir>/NAME.vert" and "<dir>/NAME.frag".
ShaderLoader ShaderFileLoader(std::string directory);

/// Compiles and links one program; on failure returns false and `error` names the stage and
/// carries the compiler's log.
bool BuildProgram(std::string_view name, const ShaderSource& source,
                  const std::vector<std::string>& keywords, ShaderDialect dialect, GlProgram& out,
                  std::string& error);

/// One program per material variant, built on first use. A variant whose shader is missing or
/// does not compile is reported once and drawn with the magenta fallback.
class GlPrograms {
  public:
    /// Builds the built-in programs; false with `error` when one of them fails.
    bool Init(ShaderDialect dialect, ShaderLoader loader, std::string& error);
    ~GlPrograms();

    /// The program for a variant number of `Material::Variant`, the skinned one when `skinned`;
    /// `failed` tells whether the magenta fallback stands in.
    const GlProgram& ForVariant(uint32_t variant, bool skinned, bool& failed);
    /// The magenta fallback program (unlit; the back end passes magenta as colour).
    const GlProgram& Fallback() const { return fallback_; }
    /// The screen-space program.
    const GlProgram& Overlay() const { return overlay_; }
    /// The depth-only program of the shadow pass (of skinned meshes when `skinned`).
    const GlProgram& ShadowDepth(bool skinned) const {
        return skinned ? shadowDepthSkinned_ : shadowDepth_;
    }
    /// True once the program of a variant has been built (or has failed to build).
    bool Tried(uint32_t variant, bool skinned) const {
        const std::vector<Slot>& slots = skinned ? skinnedVariants_ : variants_;
        return variant < slots.size() && slots[variant].tried;
    }
    /// Builds a variant now and returns its error text (empty when fine); for checks and tests.
    std::string Check(std::string_view shader, const std::vector<std::string>& keywords);

  private:
    bool BuildVariant(std::string_view shader, const std::vector<std::string>& keywords,
                      GlProgram& out, std::string& error);

    ShaderDialect dialect_ = ShaderDialect::Glsl330;
    ShaderLoader loader_;
    GlProgram fallback_, overlay_, shadowDepth_, shadowDepthSkinned_;
    struct Slot {
        bool tried = false;
        bool failed = false;
        GlProgram program;
    };
    std::vector<Slot> variants_, skinnedVariants_;
};

}  // namespace engine::gl
