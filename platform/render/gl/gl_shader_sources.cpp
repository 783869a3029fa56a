/*
 * Holds the GLSL text of the built-in shaders and puts together what the compiler receives.
 * BuiltinShader joins shared declarations with a body for each stage, and ComposeStage then adds
 * the version line and keyword defines, so the pieces here carry no version line of their own. The
 * pieces depend on each other by name: the inputs must come before the bodies that read them, and
 * each v_ input of a fragment stage needs a matching output in its vertex stage. Uniform names
 * must also match those BuildProgram looks up.
 */
#include "platform/render/gl/gl_shader_sources.h"

namespace engine::gl {
namespace {

// Attribute slots shared by every program (the back end binds buffers to these).
constexpr const char* kMeshInputs = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_model0;
layout(location = 4) in vec4 a_model1;
layout(location = 5) in vec4 a_model2;
layout(location = 6) in vec4 a_model3;
layout(location = 8) in vec4 a_vertexColor;
#ifdef SKINNED
layout(location = 9) in vec4 a_joints;
layout(location = 10) in vec4 a_weights;
uniform highp sampler2D u_palette;
// A bone is three texels (the top rows of its matrix); rows of 1023 texels hold whole bones.
mat4 PaletteBone(int bone) {
    int texel = bone * 3;
    ivec2 at = ivec2(texel % 1023, texel / 1023);
    vec4 r0 = texelFetch(u_palette, at, 0);
    vec4 r1 = texelFetch(u_palette, at + ivec2(1, 0), 0);
    vec4 r2 = texelFetch(u_palette, at + ivec2(2, 0), 0);
    return mat4(vec4(r0.x, r1.x, r2.x, 0.0), vec4(r0.y, r1.y, r2.y, 0.0),
                vec4(r0.z, r1.z, r2.z, 0.0), vec4(r0.w, r1.w, r2.w, 1.0));
}
// Bones are in world space. A skinned instance's first bone rides in the matrix slot that is
// always 0 for a rigid instance (the bottom row's first entry).
mat4 InstanceModel() {
    int base = int(a_model0.w + 0.5);
    return PaletteBone(base + int(a_joints.x)) * a_weights.x +
           PaletteBone(base + int(a_joints.y)) * a_weights.y +
           PaletteBone(base + int(a_joints.z)) * a_weights.z +
           PaletteBone(base + int(a_joints.w)) * a_weights.w;
}
#else
mat4 InstanceModel() { return mat4(a_model0, a_model1, a_model2, a_model3); }
#endif
)";

// Needs kMeshInputs in front for InstanceModel, which hides whether the mesh is rigid or skinned.
// With a scale of 2 along x, a normal's x of 1 is divided by 4 and multiplied by 2, giving the
// inverse scale 0.5; the fragment stage restores unit length. Texture coordinates are scaled, then
// shifted: 0.5 with scale 2 and offset 0.25 becomes 1.25.
constexpr const char* kLitVertex = R"(
uniform mat4 u_viewProj;
uniform mat4 u_shadowMatrix;
uniform vec4 u_texST;
out vec3 v_worldPos;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_shadowCoord;
out vec4 v_vertexColor;
void main() {
    mat4 model = InstanceModel();
    v_vertexColor = a_vertexColor;
    vec4 world = model * vec4(a_position, 1.0);
    v_worldPos = world.xyz;
    // For translate-rotate-scale matrices the inverse transpose is the matrix itself with
    // each column divided by its squared length: far cheaper than inverse() per vertex.
    mat3 m = mat3(model);
    v_normal = m * (a_normal / vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2])));
    v_uv = a_uv * u_texST.xy + u_texST.zw;
    v_shadowCoord = u_shadowMatrix * world;
    gl_Position = u_viewProj * world;
}
)";

// Like the lit stage but without normals and shadow coordinates; the world position is still
// passed on because fog needs it.
constexpr const char* kUnlitVertex = R"(
uniform mat4 u_viewProj;
uniform vec4 u_texST;
out vec3 v_worldPos;
out vec2 v_uv;
out vec4 v_vertexColor;
void main() {
    v_vertexColor = a_vertexColor;
    vec4 world = InstanceModel() * vec4(a_position, 1.0);
    v_worldPos = world.xyz;
    v_uv = a_uv * u_texST.xy + u_texST.zw;
    gl_Position = u_viewProj * world;
}
)";

// Fog and the three alpha keywords, shared by the colour shaders.
constexpr const char* kSurfaceCommon = R"(
uniform vec4 u_color;
uniform sampler2D u_mainTex;
uniform float u_cutoff;
uniform vec3 u_eye;
uniform vec3 u_fogColor;
uniform vec4 u_fogParams;  // start, end, density, mode (0 off, 1 linear, 2 exp, 3 exp2)
out vec4 o_color;

float FogVisibility(vec3 worldPos) {
    float d = length(worldPos - u_eye);
    float f = 1.0;
    if (u_fogParams.w > 2.5) {
        float x = u_fogParams.z * d;
        f = exp(-x * x);
    } else if (u_fogParams.w > 1.5) {
        f = exp(-u_fogParams.z * d);
    } else if (u_fogParams.w > 0.5) {
        f = (u_fogParams.y - d) / max(u_fogParams.y - u_fogParams.x, 0.0001);
    }
    return clamp(f, 0.0, 1.0);
}

// Applies the alpha keywords and fog (`fog` from FogVisibility); `rgb` is the lit colour
// before alpha.
vec4 FinishSurface(vec3 rgb, float alpha, float fog) {
#ifdef _ALPHATEST_ON
    if (alpha < u_cutoff) discard;
#endif
#if defined(_ALPHAPREMULTIPLY_ON)
    rgb *= alpha;
    return vec4(mix(u_fogColor * alpha, rgb, fog), alpha);
#elif defined(_ALPHABLEND_ON)
    return vec4(mix(u_fogColor, rgb, fog), alpha);
#else
    return vec4(mix(u_fogColor, rgb, fog), 1.0);
#endif
}
)";

// Light direction must have unit length, as it goes straight into dot products. Points outside the
// shadow map count as lit. The bias is the plain value for a surface facing the light and grows to
// at most 11 times that at grazing angles, because the divisor stops at 0.2. If the four taps
// average 0.75 at strength 0.8, visibility is 0.2 + 0.8 * 0.75 = 0.8. Surfaces turned away from
// the light skip both the shadow lookup and the highlight.
constexpr const char* kLitFragment = R"(
in vec3 v_worldPos;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_shadowCoord;
in vec4 v_vertexColor;
uniform vec3 u_lightDir;    // direction the light travels
uniform vec3 u_lightColor;  // colour times intensity; black when there is no light
uniform vec3 u_ambient;
uniform highp sampler2DShadow u_shadowMap;
uniform vec3 u_shadowParams;  // strength (0 = none), texel size, bias

float ShadowVisibility(float ndl) {
    if (u_shadowParams.x <= 0.0) return 1.0;
    vec3 c = v_shadowCoord.xyz / v_shadowCoord.w;
    if (c.x <= 0.0 || c.x >= 1.0 || c.y <= 0.0 || c.y >= 1.0 || c.z >= 1.0) return 1.0;
    // Slope-scaled bias and a 2x2 grid of filtered taps for soft edges.
    float bias = u_shadowParams.z * (1.0 + 2.0 * sqrt(max(1.0 - ndl * ndl, 0.0)) / max(ndl, 0.2));
    float t = u_shadowParams.y * 0.5;
    float lit = texture(u_shadowMap, vec3(c.xy + vec2(-t, -t), c.z - bias));
    lit += texture(u_shadowMap, vec3(c.xy + vec2(t, -t), c.z - bias));
    lit += texture(u_shadowMap, vec3(c.xy + vec2(-t, t), c.z - bias));
    lit += texture(u_shadowMap, vec3(c.xy + vec2(t, t), c.z - bias));
    return mix(1.0, lit * 0.25, u_shadowParams.x);
}

void main() {
    vec4 albedo = texture(u_mainTex, v_uv) * u_color * v_vertexColor;
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
    float ndl = max(dot(n, -u_lightDir), 0.0);
    float visible = ndl > 0.0 ? ShadowVisibility(ndl) : 1.0;
    vec3 toEye = normalize(u_eye - v_worldPos);
    vec3 halfway = normalize(toEye - u_lightDir);
    float spec = ndl > 0.0 ? pow(max(dot(n, halfway), 0.0), 40.0) * 0.6 : 0.0;
    vec3 diffuse = albedo.rgb * (u_ambient + u_lightColor * ndl * visible);
    float fog = FogVisibility(v_worldPos);
    vec4 surface = FinishSurface(diffuse, albedo.a, fog);
    // The highlight is not faded by alpha, so glass ("_ALPHAPREMULTIPLY_ON") keeps it.
    vec3 highlight = u_lightColor * spec * visible;
#if !defined(_ALPHAPREMULTIPLY_ON) && defined(_ALPHABLEND_ON)
    highlight *= albedo.a;
#endif
    o_color = vec4(surface.rgb + highlight * fog, surface.a);
}
)";

// Needs kSurfaceCommon in front, which declares u_mainTex, u_color and o_color as well as the two
// functions. No light is read, so the result depends on texture, tint, vertex colour and fog.
constexpr const char* kUnlitFragment = R"(
in vec3 v_worldPos;
in vec2 v_uv;
in vec4 v_vertexColor;
void main() {
    vec4 albedo = texture(u_mainTex, v_uv) * u_color * v_vertexColor;
    o_color = FinishSurface(albedo.rgb, albedo.a, FogVisibility(v_worldPos));
}
)";

// Inputs for geometry without instance matrices. Colour sits in slot 7, which kMeshInputs leaves
// free; there slots 3 to 6 hold the matrix and 8 the mesh's vertex colour.
constexpr const char* kColorVertexInputs = R"(
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec2 a_uv;
layout(location = 7) in vec4 a_color;
)";

// Positions must already be in world space: no model matrix is applied, and the fog distance is
// measured from them directly.
constexpr const char* kParticleVertex = R"(
uniform mat4 u_viewProj;
uniform vec4 u_texST;
out vec3 v_worldPos;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_worldPos = a_position;
    v_uv = a_uv * u_texST.xy + u_texST.zw;
    v_color = a_color;
    gl_Position = u_viewProj * vec4(a_position, 1.0);
}
)";

// The vertex colour's alpha takes part in the product, so it also decides the alpha test and the
// blending.
constexpr const char* kParticleFragment = R"(
in vec3 v_worldPos;
in vec2 v_uv;
in vec4 v_color;
void main() {
    vec4 c = texture(u_mainTex, v_uv) * u_color * v_color;
    o_color = FinishSurface(c.rgb, c.a, FogVisibility(v_worldPos));
}
)";

// There is no model matrix and no u_texST, so positions and texture coordinates must arrive final
// apart from the u_viewProj transform.
constexpr const char* kOverlayVertex = R"(
uniform mat4 u_viewProj;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_viewProj * vec4(a_position, 1.0);
}
)";

// Stands without kSurfaceCommon and therefore declares u_mainTex and o_color itself; putting the
// common part in front would declare them twice. Fog and alpha keywords have no effect here. White
// at alpha 0.5 leaves as (0.5, 0.5, 0.5, 0.5).
constexpr const char* kOverlayFragment = R"(
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_mainTex;
out vec4 o_color;
void main() {
    vec4 c = texture(u_mainTex, v_uv) * v_color;
    o_color = vec4(c.rgb * c.a, c.a);  // premultiplied, blended with (one, one minus src alpha)
}
)";

// InstanceModel makes this text serve both shadow programs: Init builds it once plain and once
// with the skinned keyword.
constexpr const char* kShadowVertex = R"(
uniform mat4 u_viewProj;
void main() { gl_Position = u_viewProj * (InstanceModel() * vec4(a_position, 1.0)); }
)";

// Depth is written without any shader output, yet BuildProgram compiles two stages for each
// program, so an empty one is supplied. No texture is read, so cut-out surfaces write depth like
// solid ones.
constexpr const char* kShadowFragment = R"(
void main() {}
)";

}  // namespace

// Names match exactly, including case: "standard" gives nullopt, and BuildVariant then turns to
// the loader. A new built-in shader needs a line here.
std::optional<ShaderSource> BuiltinShader(std::string_view name) {
    // Copied into strings because two char pointers cannot be joined with +.
    const std::string mesh = kMeshInputs, color = kColorVertexInputs, common = kSurfaceCommon;
    if (name == "Standard") return ShaderSource{mesh + kLitVertex, common + kLitFragment};
    if (name == "Unlit") return ShaderSource{mesh + kUnlitVertex, common + kUnlitFragment};
    if (name == "Particles")
        return ShaderSource{color + kParticleVertex, common + kParticleFragment};
    if (name == "Overlay") return ShaderSource{color + kOverlayVertex, kOverlayFragment};
    if (name == "ShadowDepth") return ShaderSource{mesh + kShadowVertex, kShadowFragment};
    return std::nullopt;
}

// Keywords are not checked here; BuildProgram has validated them before calling.
std::string ComposeStage(ShaderDialect dialect, const std::vector<std::string>& keywords,
                         const std::string& body) {
    // The version line must come before everything else in the text. GLSL ES has no default float
    // precision in fragment shaders, so it is set here for all bodies.
    std::string out = dialect == ShaderDialect::GlslEs300
                          ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                          : "#version 330 core\n";
    for (const std::string& k : keywords) out += "#define " + k + " 1\n";
    // Restarts the line count, so compiler messages give line numbers of the shader's own text
    // however many defines precede it.
    out += "#line 1\n";
    out += body;
    return out;
}

}  // namespace engine::gl
