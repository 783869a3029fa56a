/*
 * Draws frames through OpenGL: camera views with an optional directional shadow map, then a flat
 * overlay in pixel units. Create yields a ready object or null; after that a frame runs
 * BeginFrame, DrawView per camera, DrawOverlay and EndFrame. DrawView uploads bone palettes,
 * renders shadow casters, clears, plans the draws and walks the resulting commands. Shadow and
 * camera passes share one instance buffer, and views and overlay share one vertex buffer, so an
 * upload must be drawn before the next one replaces it. currentProgram_ and currentMaterial_
 * remember what was last set, and must be reset when the view or GL state changes behind them.
 */
#include "platform/render/gl/gl_backend.h"

#include <algorithm>
#include <cstddef>

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/render_log.h"

namespace engine::gl {
namespace {

// Texels per row of the palette texture: whole bones of three texels each.
constexpr int kPaletteWidth = 1023;

// Maps clip space [-1, 1] to shadow-map texture space [0, 1].
const glm::mat4 kClipToTexture =
    glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));

// Records the layout of ColorVertex in a vertex array. glVertexAttribPointer captures the buffer
// bound at that moment, so the buffer must be bound before the pointers are set. Slots 3 to 6 stay
// off here; BindInstances uses them for the model matrix of meshes.
void SetupColorVertexArray(GLuint vao, GLuint vbo) {
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ColorVertex),
                          reinterpret_cast<void*>(offsetof(ColorVertex, position)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(ColorVertex),
                          reinterpret_cast<void*>(offsetof(ColorVertex, uv)));
    glEnableVertexAttribArray(7);
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(ColorVertex),
                          reinterpret_cast<void*>(offsetof(ColorVertex, color)));
    glBindVertexArray(0);
}

}  // namespace

// On failure the half-built object is destroyed here, which works because the destructor skips
// handles that are still 0.
std::unique_ptr<GlBackend> GlBackend::Create(Options options, std::string& error) {
    std::unique_ptr<GlBackend> r(new GlBackend());
    if (!r->Init(std::move(options), error)) return nullptr;
    return r;
}

// Builds GL objects in dependency order: resources_ needs the instance buffer, and the WarmUp call
// near the end needs the programs, the shadow framebuffer, the palette texture and the warm-up
// meshes.
bool GlBackend::Init(Options options, std::string& error) {
    options_ = std::move(options);
    // epoxy packs the version as major * 10 + minor, so 3.1 arrives as 31 and is printed as 31 /
    // 10 and 31 % 10.
    if (epoxy_gl_version() < 33) {
        error = fmt::format("OpenGL 3.3 core is needed, the driver offers {}.{} ({})",
                            epoxy_gl_version() / 10, epoxy_gl_version() % 10,
                            reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
        return false;
    }
    if (!programs_.Init(options_.dialect, options_.shaderLoader, error)) {
        error = "built-in " + error;
        return false;
    }
    glGenBuffers(1, &instanceBuffer_);
    resources_ = std::make_unique<GlResources>(instanceBuffer_);
    glGenVertexArrays(1, &dynamicVao_);
    glGenBuffers(1, &dynamicVbo_);
    SetupColorVertexArray(dynamicVao_, dynamicVbo_);

    const int size = options_.shadowMapSize;
    glGenTextures(1, &shadowTexture_);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With compare mode on, a shadow sampler returns the result of "reference <= stored depth"
    // rather than the depth itself, so 1 means lit. Linear filtering then applies to comparison
    // results, which softens the edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    // The framebuffer has depth only. In GL 3.3 it counts as incomplete unless drawing and reading
    // of colour are both switched off.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        error = "the shadow map framebuffer is incomplete on this driver";
        return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGenTextures(1, &paletteTexture_);
    glBindTexture(GL_TEXTURE_2D, paletteTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, kPaletteWidth, 1, 0, GL_RGBA, GL_FLOAT, nullptr);
    // The default minifying filter expects mipmaps, and with level 0 alone the texture would be
    // incomplete. Nearest also keeps neighbouring matrix rows from being blended.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    paletteRows_ = 1;
    glGenFramebuffers(1, &warmFbo_);
    glGenRenderbuffers(1, &warmColor_);
    glGenRenderbuffers(1, &warmDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, warmColor_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 4, 4);
    glBindRenderbuffer(GL_RENDERBUFFER, warmDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, 4, 4);
    glBindFramebuffer(GL_FRAMEBUFFER, warmFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, warmColor_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              warmDepth_);
    const bool canWarm = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!canWarm) {  // shaders then finish compiling at their first draw, as before
        glDeleteFramebuffers(1, &warmFbo_);
        // A zero handle is what makes WarmUp return at once, for shadow programs too. The two
        // renderbuffers stay until the destructor.
        warmFbo_ = 0;
    }
    const std::vector<Vertex> corners = {{{0, 0, 0}}, {{1, 0, 0}}, {{0, 1, 0}}};
    warmRigid_ = std::make_unique<Mesh>("warm-up", corners, std::vector<uint32_t>{0, 1, 2});
    warmSkinned_ =
        std::make_unique<Mesh>("warm-up skinned", corners, std::vector<uint32_t>{0, 1, 2});
    // Colours and skin weights give this mesh the fuller vertex layout, so that skinned programs
    // are warmed with the attributes they will meet in real draws.
    warmSkinned_->SetColors(std::vector<glm::vec4>(3, glm::vec4(1.0f)));
    warmSkinned_->SetSkin(std::vector<SkinWeights>(3));
    WarmUp(programs_.ShadowDepth(false), nullptr, false);
    // Meshes without vertex colours read this constant instead (their arrays leave slot 8 off).
    glVertexAttrib4f(8, 1.0f, 1.0f, 1.0f, 1.0f);
    // The game's view is left-handed (x right, y up, z forward), so the view matrix mirrors
    // depth and triangles that face the camera arrive clockwise.
    glFrontFace(GL_CW);
    glDepthFunc(GL_LEQUAL);
    RenderLogInfo(fmt::format("OpenGL back end: {} on {}",
                              reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                              reinterpret_cast<const char*>(glGetString(GL_RENDERER))));
    return true;
}

// The GL context must still be current here. Init may have stopped early, so each handle is tested
// before it is deleted.
GlBackend::~GlBackend() {
    resources_.reset();
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
    if (dynamicVbo_) glDeleteBuffers(1, &dynamicVbo_);
    if (dynamicVao_) glDeleteVertexArrays(1, &dynamicVao_);
    if (screenFbo_) glDeleteFramebuffers(1, &screenFbo_);
    if (screenColor_) glDeleteRenderbuffers(1, &screenColor_);
    if (screenDepth_) glDeleteRenderbuffers(1, &screenDepth_);
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowTexture_) glDeleteTextures(1, &shadowTexture_);
    if (paletteTexture_) glDeleteTextures(1, &paletteTexture_);
    if (warmFbo_) glDeleteFramebuffers(1, &warmFbo_);
    if (warmColor_) glDeleteRenderbuffers(1, &warmColor_);
    if (warmDepth_) glDeleteRenderbuffers(1, &warmDepth_);
}

// Keeps the offscreen target at the screen's size. The handles are made once; a resize only gives
// the renderbuffers new storage, which discards their contents. An incomplete target is logged and
// the frame goes on.
void GlBackend::EnsureScreenTarget(glm::ivec2 size) {
    if (screenFbo_ && size == screenTargetSize_) return;
    if (!screenFbo_) {
        glGenFramebuffers(1, &screenFbo_);
        glGenRenderbuffers(1, &screenColor_);
        glGenRenderbuffers(1, &screenDepth_);
    }
    screenTargetSize_ = size;
    glBindRenderbuffer(GL_RENDERBUFFER, screenColor_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
    glBindRenderbuffer(GL_RENDERBUFFER, screenDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.x, size.y);
    glBindFramebuffer(GL_FRAMEBUFFER, screenFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, screenColor_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              screenDepth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        RenderLogError(fmt::format("the {}x{} frame buffer is incomplete", size.x, size.y));
}

void GlBackend::BeginFrame(glm::ivec2 screenSize) {
    // A minimised window can report 0x0; treating it as 1x1 keeps the storage size and the overlay
    // projection valid.
    screenSize_ = glm::max(screenSize, glm::ivec2(1));
    pending_ = {};
    resources_->NewFrame(++frame_);
    state_.Reset();
    currentProgram_ = 0;
    // Materials are compared by address, so a pointer kept from the last frame could match a
    // different material that now lives at the same place.
    currentMaterial_ = nullptr;
    if (options_.keepFrames) EnsureScreenTarget(screenSize_);
    // The clear waits for the first pass: a camera clearing the whole screen makes it needless.
    screenCleared_ = false;
}

// Clears the whole screen to black the first time a frame needs it and does nothing afterwards. It
// binds the framebuffer only when it really clears, so callers bind their own target after it.
void GlBackend::ClearScreenOnce() {
    if (screenCleared_) return;
    screenCleared_ = true;
    glBindFramebuffer(GL_FRAMEBUFFER, ScreenFramebuffer());
    glViewport(0, 0, screenSize_.x, screenSize_.y);
    // glClear obeys both the scissor rectangle and the depth write mask, so either one left over
    // from an earlier draw would make this clear partial.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    state_.SetDepthWrite(true);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Copies model matrices in plan order, so that slot n of the buffer belongs to plan.instances[n]
// and DrawCommand::first can serve as an offset into it.
void GlBackend::UploadInstances(const std::vector<DrawItem>& items, const DrawPlan& plan) {
    instanceData_.resize(plan.instances.size());
    for (size_t i = 0; i < plan.instances.size(); ++i) {
        const DrawItem& item = items[plan.instances[i]];
        // A copy, because the palette index below overwrites the fourth component of the first
        // column, which is 0 in an affine matrix. The view's own items stay untouched.
        instanceData_[i] = item.model;
        // Skinned shaders take their bones from the palette and this slot names the first.
        if (item.palette >= 0) instanceData_[i][0][3] = float(item.palette);
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const GLsizeiptr bytes = GLsizeiptr(instanceData_.size() * sizeof(glm::mat4));
    glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);  // orphan last frame's data
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, instanceData_.data());
}

// Replaces the whole dynamic buffer. The vertex array set up in Init refers to the buffer by name,
// so new storage needs no new attribute pointers.
void GlBackend::UploadVertices(const std::vector<ColorVertex>& vertices) {
    glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
    const GLsizeiptr bytes = GLsizeiptr(vertices.size() * sizeof(ColorVertex));
    glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices.data());
}

// Packs bone matrices as three texels each into rows of 1023 texels. For 400 bones that is 1200
// texels: rows = (1200 + 1022) / 1023 = 2, sent as one full row and a rest of 177 texels. Since
// 1023 is a multiple of 3, no bone is split across two rows.
void GlBackend::UploadPalettes(const std::vector<PaletteMatrix>& palettes) {
    if (palettes.empty()) return;
    static_assert(sizeof(PaletteMatrix) == 3 * sizeof(glm::vec4));
    const size_t texels = palettes.size() * 3;
    const int rows = int((texels + kPaletteWidth - 1) / kPaletteWidth);
    // Unit 2 belongs to the palette. The shadow and camera passes rely on this binding and do not
    // bind the texture again.
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, paletteTexture_);
    if (rows > paletteRows_) {
        // Height grows in powers of two, so 3 needed rows allocate 4, and slowly rising bone
        // counts seldom reallocate. It never shrinks. Old contents are lost, which is harmless as
        // the upload below writes the whole palette list.
        paletteRows_ = 1;
        while (paletteRows_ < rows) paletteRows_ *= 2;
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, kPaletteWidth, paletteRows_, 0, GL_RGBA,
                     GL_FLOAT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    const float* data = &palettes[0].rows[0].x;
    const int fullRows = int(texels / kPaletteWidth);
    if (fullRows > 0)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kPaletteWidth, fullRows, GL_RGBA, GL_FLOAT, data);
    // The last, partly filled row goes separately, since one rectangle cannot describe it. The
    // source offset counts floats, four per texel: after one full row it is 1023 * 4 = 4092.
    if (const int rest = int(texels % kPaletteWidth); rest > 0)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, fullRows, rest, 1, GL_RGBA, GL_FLOAT,
                        data + size_t(fullRows) * kPaletteWidth * 4);
}

// Draws once with the state a material will use, so the cost of compiling falls here and not in a
// visible frame. Combinations already drawn are found in warmed_ and skipped.
void GlBackend::Prewarm(const Material& material, bool skinned) {
    bool failed = false;
    const GlProgram& program = programs_.ForVariant(material.Variant(), skinned, failed);
    // This return comes before the key is recorded, so a material that fails now is tried again by
    // a later call.
    if (failed || material.IsFallback()) return;
    // Drivers compile per program and blend, depth and cull state.
    const uint64_t key = uint64_t(material.Variant()) << 16 | uint64_t(skinned) << 15 |
                         uint64_t(material.SrcBlend()) << 10 | uint64_t(material.DstBlend()) << 5 |
                         uint64_t(material.DepthWrite()) << 4 | uint64_t(material.Cull());
    if (std::find(warmed_.begin(), warmed_.end(), key) != warmed_.end()) return;
    warmed_.push_back(key);
    if (skinned) {
        // The shadow pass of skinned meshes, once.
        const uint64_t shadowKey = ~uint64_t(0);
        // The all-ones key stands for the skinned shadow program, which does not depend on the
        // material. Its rigid counterpart was already warmed in Init.
        if (std::find(warmed_.begin(), warmed_.end(), shadowKey) == warmed_.end()) {
            warmed_.push_back(shadowKey);
            WarmUp(programs_.ShadowDepth(true), nullptr, true);
        }
    }
    WarmUp(program, &material, skinned);
}

// A null material selects the shadow setup: depth-only framebuffer, no culling and polygon offset,
// matching RenderShadowMap. The triangle it may leave in the shadow map is removed by the clear at
// the start of the next shadow pass.
void GlBackend::WarmUp(const GlProgram& program, const Material* material, bool skinned) {
    if (!warmFbo_) return;
    glBindFramebuffer(GL_FRAMEBUFFER, material ? warmFbo_ : shadowFbo_);
    glViewport(0, 0, 4, 4);
    glDisable(GL_SCISSOR_TEST);
    state_.SetDepthTest(true);
    if (material) {
        state_.SetBlend(material->SrcBlend(), material->DstBlend());
        state_.SetDepthWrite(material->DepthWrite());
        state_.SetCull(material->Cull());
    } else {
        state_.SetBlend(BlendFactor::One, BlendFactor::Zero);
        state_.SetDepthWrite(true);
        state_.SetCull(CullMode::Off);
        glEnable(GL_POLYGON_OFFSET_FILL);
    }
    glUseProgram(program.id);
    BindTexture(0, material ? material->MainTexture().get() : nullptr);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, paletteTexture_);
    // The vertex layout of real meshes too: drivers compile vertex fetching into the program.
    const glm::mat4 identity(1.0f);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // This replaces the shared instance buffer with a single identity matrix, so WarmUp must not
    // run between UploadInstances and the draws that use its data.
    glBufferData(GL_ARRAY_BUFFER, sizeof(glm::mat4), &identity, GL_STREAM_DRAW);
    const GlMesh& mesh = resources_->Mesh(skinned ? *warmSkinned_ : *warmRigid_);
    glBindVertexArray(mesh.vao);
    BindInstances(0);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, 1);
    glBindVertexArray(0);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The program was bound without the uniforms of a view or material. Forgetting both makes the
    // next UseProgram and SetMaterial send them in full.
    currentProgram_ = 0;
    currentMaterial_ = nullptr;
}

// Points slots 3 to 6, one per matrix column, at instance `first`. GL 3.3 has no base-instance
// draw call, so the start is moved through the pointers: first = 5 gives offsets 320, 336, 352 and
// 368. The mesh's vertex array must be bound, as it is what gets changed.
void GlBackend::BindInstances(uint32_t first) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const size_t base = size_t(first) * sizeof(glm::mat4);
    for (GLuint i = 0; i < 4; ++i)
        glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, sizeof(glm::mat4),
                              reinterpret_cast<void*>(base + sizeof(glm::vec4) * i));
}

void GlBackend::BindTexture(int unit, const Texture* texture) {
    // The unit is selected first because glBindTexture acts on the active one. A null texture
    // becomes plain white, so the shader can sample without a special case.
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, resources_->Texture(texture ? *texture : *WhiteTexture()));
}

// Renders scene depth from the light and returns whether there is a shadow map to use; on false,
// `volume` is left as it was. It leaves the shadow framebuffer and viewport bound, so DrawView
// sets its own afterwards.
bool GlBackend::RenderShadowMap(const RenderView& view, ShadowVolume& volume) {
    const DirectionalLightData& light = view.light;
    if (!light.enabled || !light.shadows || light.shadowStrength <= 0.0f) return false;
    volume = FitShadowVolume(view.view, light, options_.shadowMapSize);
    casters_.clear();
    for (uint32_t i = 0; i < view.items.size(); ++i) {
        const DrawItem& item = view.items[i];
        // Casters are tested against the light's volume and not the camera's view, so a mesh
        // outside the picture can still throw a shadow into it.
        if (item.castShadows && item.mesh &&
            volume.frustum.Test(item.worldBounds) != FrustumResult::Outside)
            casters_.push_back(i);
    }
    PlanShadowDraws(view.items, casters_, instancing_, shadowPlan_);
    UploadInstances(view.items, shadowPlan_);

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, options_.shadowMapSize, options_.shadowMapSize);
    glDisable(GL_SCISSOR_TEST);
    state_.SetDepthTest(true);
    state_.SetDepthWrite(true);
    state_.SetBlend(BlendFactor::One, BlendFactor::Zero);
    state_.SetCull(CullMode::Off);  // one-sided planes and quads must cast from both sides
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Positive values push the stored depth away from the light, which keeps lit surfaces from
    // shadowing themselves through rounding.
    glPolygonOffset(1.5f, 3.0f);
    currentMaterial_ = nullptr;
    currentProgram_ = 0;
    const glm::mat4& vp = volume.viewProjection;
    for (const DrawCommand& c : shadowPlan_.commands) {
        // The first instance decides for the whole run, so a run must not mix skinned and rigid
        // items.
        const bool skinned = view.items[shadowPlan_.instances[c.first]].palette >= 0;
        const GlProgram& program = programs_.ShadowDepth(skinned);
        if (currentProgram_ != program.id) {
            glUseProgram(program.id);
            currentProgram_ = program.id;
            glUniformMatrix4fv(program.viewProj, 1, GL_FALSE, glm::value_ptr(vp));
        }
        const GlMesh& mesh = resources_->Mesh(*c.mesh);
        glBindVertexArray(mesh.vao);
        BindInstances(c.first);
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                                GLsizei(c.count));
        ++pending_.shadowDrawCalls;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    return true;
}

// Sends the uniforms that are constant for a view, and only when the program changes. This holds
// because DrawView zeroes currentProgram_ before its commands; otherwise a program kept from the
// previous camera would keep that camera's matrices.
void GlBackend::UseProgram(const GlProgram& p, const RenderView& view, const ShadowVolume* shadow,
                           bool shadowsOn) {
    if (currentProgram_ == p.id) return;
    glUseProgram(p.id);
    currentProgram_ = p.id;
    // Material values are uniforms of a program too, so the new program has not received them even
    // if the material is the same.
    currentMaterial_ = nullptr;
    const glm::mat4 vp = view.view.projection * view.view.view;
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(vp));
    glUniform3fv(p.eye, 1, glm::value_ptr(view.view.eye));
    const EnvironmentData& env = view.environment;
    glUniform3fv(p.fogColor, 1, glm::value_ptr(env.fogColor));
    glUniform4f(p.fogParams, env.fogStart, env.fogEnd, env.fogDensity, float(int(env.fog)));
    const DirectionalLightData& light = view.light;
    const glm::vec3 lightColor = light.enabled ? light.color * light.intensity : glm::vec3(0.0f);
    const glm::vec3 dir = glm::normalize(light.direction);
    glUniform3fv(p.lightDir, 1, glm::value_ptr(dir));
    glUniform3fv(p.lightColor, 1, glm::value_ptr(lightColor));
    glUniform3fv(p.ambient, 1, glm::value_ptr(env.ambient));
    if (shadow) {
        // Projection comes first, then the mapping 0.5 * x + 0.5 on all three axes. Depth is
        // included so that it matches the 0 to 1 range stored in the shadow map.
        const glm::mat4 m = kClipToTexture * shadow->viewProjection;
        glUniformMatrix4fv(p.shadowMatrix, 1, GL_FALSE, glm::value_ptr(m));
    }
    // Strength 0 tells the shader that there is no shadow, in which case the shadow matrix may be
    // stale. The second value is the size of one texel, 1 / 2048 for the default map.
    glUniform3f(p.shadowParams, shadowsOn ? light.shadowStrength : 0.0f,
                1.0f / float(options_.shadowMapSize), light.shadowBias);
}

// Expects `p` to be in use, because glUniform writes to the current program. A fallback is drawn
// in solid magenta over the white texture so that broken materials stand out.
void GlBackend::SetMaterial(const GlProgram& p, const Material& m, bool fallback) {
    if (currentMaterial_ == &m) return;
    currentMaterial_ = &m;
    const glm::vec4 color = fallback ? glm::vec4(1, 0, 1, 1) : m.Color();
    glUniform4fv(p.color, 1, glm::value_ptr(color));
    glUniform4fv(p.texST, 1, glm::value_ptr(m.TextureScaleOffset()));
    glUniform1f(p.cutoff, m.Cutoff());
    BindTexture(0, fallback ? nullptr : m.MainTexture().get());
}

// The shadow pass runs first since it binds its own framebuffer and fills the shared instance
// buffer; the camera's target, clear and upload follow only once its draws are issued.
void GlBackend::DrawView(const RenderView& view) {
    ++pending_.views;
    UploadPalettes(view.palettes);  // once for the shadow pass and the camera pass
    ShadowVolume shadow;
    const bool shadowsOn = RenderShadowMap(view, shadow);

    const glm::ivec4 vp = view.view.viewport;
    if (view.view.target) {
        glBindFramebuffer(GL_FRAMEBUFFER, resources_->Target(*view.view.target).fbo);
    } else {
        const bool clearsWholeScreen = view.view.clear == ClearMode::Color && vp.x <= 0 &&
                                       vp.y <= 0 && vp.x + vp.z >= screenSize_.x &&
                                       vp.y + vp.w >= screenSize_.y;
        // Marking the screen as cleared turns the next call into a no-op, as this camera's own
        // clear covers every pixel. On an 800x600 screen a viewport of 0, 0, 800, 600 qualifies,
        // while one of width 799 does not.
        if (clearsWholeScreen) screenCleared_ = true;
        ClearScreenOnce();
        glBindFramebuffer(GL_FRAMEBUFFER, ScreenFramebuffer());
    }
    glViewport(vp.x, vp.y, vp.z, vp.w);
    if (view.view.clear != ClearMode::Nothing) {
        // Clear only this camera's rectangle.
        glEnable(GL_SCISSOR_TEST);
        glScissor(vp.x, vp.y, vp.z, vp.w);
        const glm::vec4 c = view.view.clearColor;
        glClearColor(c.r, c.g, c.b, c.a);
        // A transparent draw of an earlier view may have left depth writes off, and glClear would
        // then leave the depth buffer alone.
        state_.SetDepthWrite(true);
        glClear(view.view.clear == ClearMode::Color ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT
                                                    : GL_DEPTH_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
    }

    PlanViewDraws(view, instancing_, plan_);
    UploadInstances(view.items, plan_);
    UploadVertices(view.dynamicVertices);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    state_.SetDepthTest(true);
    currentProgram_ = 0;
    currentMaterial_ = nullptr;

    for (const DrawCommand& c : plan_.commands) {
        bool failed = false;
        // The mesh test must come first: for dynamic geometry `first` is an index into
        // dynamicDraws and not a slot in the instance list.
        const bool skinned = c.mesh && view.items[plan_.instances[c.first]].palette >= 0;
        const GlProgram& program = programs_.ForVariant(c.material->Variant(), skinned, failed);
        const bool magenta = failed || c.material->IsFallback();
        // UseProgram goes before SetMaterial, because it binds the program that receives the
        // uniforms and forgets the old material when the program changes.
        UseProgram(program, view, shadowsOn ? &shadow : nullptr, shadowsOn);
        SetMaterial(program, *c.material, magenta);
        state_.SetBlend(c.material->SrcBlend(), c.material->DstBlend());
        state_.SetDepthWrite(c.material->DepthWrite());
        // Lines and particles face the camera already; they are never culled.
        state_.SetCull(c.mesh ? c.material->Cull() : CullMode::Off);
        if (c.mesh) {
            const GlMesh& mesh = resources_->Mesh(*c.mesh);
            glBindVertexArray(mesh.vao);
            BindInstances(c.first);
            glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                                    GLsizei(c.count));
            pending_.instances += int(c.count);
            // Three indices make a triangle, so 10 instances of a 36-index mesh add 10 * 36 / 3 =
            // 120.
            pending_.triangles += int(c.count) * mesh.indexCount / 3;
        } else {
            const DynamicDraw& d = view.dynamicDraws[c.first];
            glBindVertexArray(dynamicVao_);
            glDrawArrays(GL_TRIANGLES, GLint(d.firstVertex), GLsizei(d.vertexCount));
            pending_.triangles += int(d.vertexCount / 3);
        }
        ++pending_.drawCalls;
    }
    glBindVertexArray(0);
}

// Draws the overlay on top of the views, in the order OverlayDrawOrder gives, with depth testing
// off. An empty overlay returns before touching GL; EndFrame still does the clear if nothing else
// has.
void GlBackend::DrawOverlay(const Overlay& overlay) {
    if (overlay.draws.empty()) return;
    ClearScreenOnce();
    glBindFramebuffer(GL_FRAMEBUFFER, ScreenFramebuffer());
    glViewport(0, 0, screenSize_.x, screenSize_.y);
    state_.SetDepthTest(false);
    state_.SetDepthWrite(false);
    state_.SetCull(CullMode::Off);
    // Colours are taken as already multiplied by alpha. Half-transparent red (0.5, 0, 0, 0.5) over
    // white gives 0.5 + 0.5 = 1 in red and 0 + 0.5 = 0.5 in green and blue.
    state_.SetBlend(BlendFactor::One, BlendFactor::OneMinusSrcAlpha);
    const GlProgram& p = programs_.Overlay();
    glUseProgram(p.id);
    currentProgram_ = p.id;
    currentMaterial_ = nullptr;
    // One unit is one pixel and the origin is the bottom left corner, the same convention
    // glScissor uses for the clip rectangles.
    const glm::mat4 ortho =
        glm::ortho(0.0f, float(screenSize_.x), 0.0f, float(screenSize_.y), -1.0f, 1.0f);
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(ortho));
    UploadVertices(overlay.vertices);
    glBindVertexArray(dynamicVao_);
    OverlayDrawOrder(overlay, overlayOrder_);
    // Mirrors the GL scissor switch, which the earlier passes leave off, so it is toggled only
    // where clipped and unclipped draws meet.
    bool scissor = false;
    for (uint32_t i : overlayOrder_) {
        const OverlayDraw& d = overlay.draws[i];
        if (d.clip.enabled != scissor) {
            scissor = d.clip.enabled;
            if (scissor)
                glEnable(GL_SCISSOR_TEST);
            else
                glDisable(GL_SCISSOR_TEST);
        }
        if (scissor) glScissor(d.clip.rect.x, d.clip.rect.y, d.clip.rect.z, d.clip.rect.w);
        BindTexture(0, d.texture);
        glDrawArrays(GL_TRIANGLES, GLint(d.firstVertex), GLsizei(d.vertexCount));
        ++pending_.drawCalls;
    }
    // Left on, the scissor would also cut the copy to the window in EndFrame.
    if (scissor) glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
}

void GlBackend::EndFrame() {
    ClearScreenOnce();  // a frame without cameras is black, not last frame's picture
    if (options_.keepFrames) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, screenFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, screenSize_.x, screenSize_.y, 0, 0, screenSize_.x, screenSize_.y,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Counts gather in pending_ and are handed over whole, so stats_ does not hold a half-counted
    // frame.
    stats_ = pending_;
    haveFrame_ = options_.keepFrames;
    // Only the first error is logged during the object's life, so a fault that repeats each frame
    // does not flood the log.
    if (GLenum e = glGetError(); e != GL_NO_ERROR && !reportedGlError_) {
        reportedGlError_ = true;
        RenderLogError(
            fmt::format("OpenGL reported error 0x{:04x} while drawing frame {}", e, frame_));
    }
}

void GlBackend::ReadPixels(GLuint framebuffer, glm::ivec2 size, Image& out) {
    out.width = size.x;
    out.height = size.y;
    // The cast makes the product size_t from the first factor on, so large images do not overflow
    // int. Four bytes are kept per pixel.
    out.pixels.resize(size_t(out.width) * out.height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, out.width, out.height, GL_RGBA, GL_UNSIGNED_BYTE, out.pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    out.FlipRows();  // GL reads the bottom row first
}

bool GlBackend::ReadFrame(Image& out, std::string& error) {
    if (!options_.keepFrames) {
        error = "this back end draws straight into the window and keeps no frame to read back";
        return false;
    }
    if (!haveFrame_) {
        error = "no frame has been drawn yet";
        return false;
    }
    // Uses the size of the offscreen target, which BeginFrame keeps equal to the screen size while
    // frames are kept.
    ReadPixels(screenFbo_, screenTargetSize_, out);
    return true;
}

bool GlBackend::ReadTexture(const Texture& target, Image& out, std::string& error) {
    // Only render targets have a framebuffer to read from, so other kinds of texture are refused
    // with an error before Target is called.
    if (target.Kind() != TextureKind::RenderTarget) {
        error = "\"" + target.Name() + "\" is not a render target";
        return false;
    }
    const GlTexture& t = resources_->Target(target);
    ReadPixels(t.fbo, {t.width, t.height}, out);
    return true;
}

}  // namespace engine::gl
