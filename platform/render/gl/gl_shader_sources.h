#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::gl {

/// The two stages of a shader, without the version line and keyword defines.
struct ShaderSource {
    std::string vertex;    ///< Vertex stage body.
    std::string fragment;  ///< Fragment stage body.
    std::string origin;    ///< Where the stages were read (files without extension); "" built in.
};

/// Built-in shaders: "Standard" (lit), "Unlit", "Particles" (vertex colour), "Overlay"
/// (screen space) and "ShadowDepth"; nothing for other names.
std::optional<ShaderSource> BuiltinShader(std::string_view name);

/// Which GLSL dialect the header asks for.
enum class ShaderDialect { Glsl330, GlslEs300 };

/// Prepends the version line, default precision and one #define per keyword to a stage body.
std::string ComposeStage(ShaderDialect dialect, const std::vector<std::string>& keywords,
                         const std::string& body);

}  // namespace engine::gl
