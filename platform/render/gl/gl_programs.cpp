/*
 * Turns shader text and keyword lists into linked GL programs and keeps one per material variant
 * and skinning choice. A request runs from ForVariant through BuildVariant, which picks built-in
 * text or asks the loader, to BuildProgram, which compiles, links and looks up uniforms. Failures
 * travel back as text: Init and BuildVariant return false, Check returns the text, and ForVariant
 * logs it and hands out the fallback. Init has to run first, because it stores the dialect and
 * loader and builds that fallback. A GL context must be current throughout, the destructor
 * included.
 */
#include "platform/render/gl/gl_programs.h"

#include <cctype>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "platform/render/material.h"
#include "platform/render/render_log.h"

namespace engine::gl {
namespace {

// An empty file counts as read and gives an empty string; out stays untouched when the file cannot
// be opened.
bool ReadFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    if (program)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // GL counts the terminating zero in the length, so "error" reports 6 and the loop below trims
    // the zero along with trailing line breaks.
    std::string log(size_t(length > 0 ? length : 0), '\0');
    if (length > 0) {
        if (program)
            glGetProgramInfoLog(object, length, nullptr, log.data());
        else
            glGetShaderInfoLog(object, length, nullptr, log.data());
    }
    while (!log.empty() && (log.back() == '\0' || std::isspace((unsigned char)log.back())))
        log.pop_back();
    return log.empty() ? "(no log)" : log;
}

// Returns 0 with log filled on failure; on success log is left alone. The log has to be read
// before the shader is deleted.
GLuint CompileStage(GLenum stage, const std::string& source, std::string& log) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        log = InfoLog(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Keywords are pasted into #define lines, so a space or line break would change what is defined:
// "_ALPHATEST_ON" passes, while "2SIDED", "A B" and an empty string are refused.
bool ValidKeyword(const std::string& k) {
    if (k.empty() || std::isdigit((unsigned char)k[0])) return false;
    for (char c : k)
        if (!std::isalnum((unsigned char)c) && c != '_') return false;
    return true;
}

std::string KeywordList(const std::vector<std::string>& keywords) {
    if (keywords.empty()) return "no keywords";
    std::string s = "keywords";
    for (const auto& k : keywords) s += " " + k;
    return s;
}

void DeleteProgram(GlProgram& p) {
    if (p.id) glDeleteProgram(p.id);
    p.id = 0;
}

}  // namespace

// The lambda holds its own copy of the directory, so the loader can outlive the argument. With
// "shaders" and "Water" it reads shaders/Water.vert, then shaders/Water.frag.
ShaderLoader ShaderFileLoader(std::string directory) {
    return [directory](std::string_view name, std::string& error) -> std::optional<ShaderSource> {
        const std::string base = directory + "/" + std::string(name);
        ShaderSource source;
        source.origin = base;
        if (!ReadFile(base + ".vert", source.vertex) ||
            !ReadFile(base + ".frag", source.fragment)) {
            error = fmt::format(
                "unknown shader \"{}\": it is not built in and \"{}.vert\" / "
                "\"{}.frag\" cannot be read",
                name, base, base);
            return std::nullopt;
        }
        return source;
    };
}

bool BuildProgram(std::string_view name, const ShaderSource& source,
                  const std::vector<std::string>& keywords, ShaderDialect dialect, GlProgram& out,
                  std::string& error) {
    for (const std::string& k : keywords) {
        if (!ValidKeyword(k)) {
            error = fmt::format("shader \"{}\": keyword \"{}\" is not a valid identifier", name, k);
            return false;
        }
    }
    // Compiler lines read "0:LINE(COLUMN)"; the file name says which file they count in.
    auto stageName = [&](const char* stage, const char* extension) {
        // With the origin "shaders/Water" this gives "vertex stage (shaders/Water.vert)"; a source
        // without an origin gives just "vertex stage".
        return source.origin.empty()
                   ? fmt::format("{} stage", stage)
                   : fmt::format("{} stage ({}.{})", stage, source.origin, extension);
    };
    std::string log;
    GLuint vs = CompileStage(GL_VERTEX_SHADER, ComposeStage(dialect, keywords, source.vertex), log);
    if (!vs) {
        error = fmt::format("shader \"{}\" ({}): {} failed to compile:\n{}", name,
                            KeywordList(keywords), stageName("vertex", "vert"), log);
        return false;
    }
    GLuint fs =
        CompileStage(GL_FRAGMENT_SHADER, ComposeStage(dialect, keywords, source.fragment), log);
    if (!fs) {
        // The vertex shader has already compiled here and would leak if the function returned
        // without deleting it.
        glDeleteShader(vs);
        error = fmt::format("shader \"{}\" ({}): {} failed to compile:\n{}", name,
                            KeywordList(keywords), stageName("fragment", "frag"), log);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Deleting attached shaders only marks them; GL frees them together with the program, or at
    // once when a failed link deletes it below.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        error = fmt::format("shader \"{}\" ({}): failed to link:\n{}", name, KeywordList(keywords),
                            InfoLog(program, true));
        glDeleteProgram(program);
        return false;
    }
    // Nothing is written to out before this point, so a failed build leaves its id as it was. An
    // id already in out is overwritten without being deleted.
    out = {};
    out.id = program;
    auto loc = [program](const char* n) { return glGetUniformLocation(program, n); };
    out.viewProj = loc("u_viewProj");
    out.shadowMatrix = loc("u_shadowMatrix");
    out.texST = loc("u_texST");
    out.color = loc("u_color");
    out.mainTex = loc("u_mainTex");
    out.cutoff = loc("u_cutoff");
    out.eye = loc("u_eye");
    out.fogColor = loc("u_fogColor");
    out.fogParams = loc("u_fogParams");
    out.lightDir = loc("u_lightDir");
    out.lightColor = loc("u_lightColor");
    out.ambient = loc("u_ambient");
    out.shadowMap = loc("u_shadowMap");
    out.shadowParams = loc("u_shadowParams");
    out.palette = loc("u_palette");
    // Texture units are fixed: 0 the main texture, 1 the shadow map, 2 the bone palettes.
    glUseProgram(program);
    if (out.mainTex >= 0) glUniform1i(out.mainTex, 0);
    if (out.shadowMap >= 0) glUniform1i(out.shadowMap, 1);
    if (out.palette >= 0) glUniform1i(out.palette, 2);
    glUseProgram(0);
    return true;
}

bool GlPrograms::Init(ShaderDialect dialect, ShaderLoader loader, std::string& error) {
    dialect_ = dialect;
    loader_ = std::move(loader);
    // The chain stops at the first failure, so error describes that one program.
    return BuildVariant("Unlit", {}, fallback_, error) &&
           BuildVariant("Overlay", {}, overlay_, error) &&
           BuildVariant("ShadowDepth", {}, shadowDepth_, error) &&
           BuildVariant("ShadowDepth", {kSkinnedKeyword}, shadowDepthSkinned_, error);
}

GlPrograms::~GlPrograms() {
    DeleteProgram(fallback_);
    DeleteProgram(overlay_);
    DeleteProgram(shadowDepth_);
    DeleteProgram(shadowDepthSkinned_);
    for (Slot& s : variants_) DeleteProgram(s.program);
    for (Slot& s : skinnedVariants_) DeleteProgram(s.program);
}

// Built-in names win: the loader is asked only for names BuiltinShader does not know, so a file
// called Unlit.vert is not picked up.
bool GlPrograms::BuildVariant(std::string_view shader, const std::vector<std::string>& keywords,
                              GlProgram& out, std::string& error) {
    std::optional<ShaderSource> source = BuiltinShader(shader);
    if (!source && loader_) source = loader_(shader, error);
    if (!source) {
        // A message the loader has set is more precise, so it is kept.
        if (error.empty()) error = fmt::format("unknown shader \"{}\"", shader);
        return false;
    }
    return BuildProgram(shader, *source, keywords, dialect_, out, error);
}

const GlProgram& GlPrograms::ForVariant(uint32_t variant, bool skinned, bool& failed) {
    std::vector<Slot>& slots = skinned ? skinnedVariants_ : variants_;
    // Asking for variant 5 first makes six slots, five of them untried. Growing can move the
    // slots, so a returned reference holds only until a later call grows the same list.
    if (variant >= slots.size()) slots.resize(variant + 1);
    Slot& slot = slots[variant];
    if (!slot.tried) {
        // Set before building, so a broken shader is compiled and logged once instead of at each
        // draw.
        slot.tried = true;
        const ShaderVariant& info = ShaderVariantInfo(variant);
        // A copy, because the skinned keyword must not end up in the variant's shared list.
        std::vector<std::string> keywords = info.keywords;
        if (skinned) keywords.push_back(kSkinnedKeyword);
        std::string error;
        if (!BuildVariant(info.shader, keywords, slot.program, error)) {
            slot.failed = true;
            RenderLogContentError(error + "\n(materials using it are drawn magenta)");
        }
    }
    failed = slot.failed;
    return slot.failed ? fallback_ : slot.program;
}

// Builds outside the slots, so neither Tried nor the programs ForVariant hands out are affected.
std::string GlPrograms::Check(std::string_view shader, const std::vector<std::string>& keywords) {
    GlProgram program;
    std::string error;
    if (BuildVariant(shader, keywords, program, error)) DeleteProgram(program);
    return error;
}

}  // namespace engine::gl
