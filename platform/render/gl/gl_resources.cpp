/*
 * Keeps GPU copies of meshes and textures in two maps keyed by id. Each lookup stamps the entry
 * with the current frame and uploads if there is no copy yet or, for textures, if the revision
 * differs; NewFrame supplies that frame number and sweeps out old entries. Render targets share
 * the texture map but are built by Target, to which Texture forwards them. Uploads change GL's
 * buffer and texture bindings while cached lookups touch none, so callers must bind what they need
 * after asking. All of it, destruction included, needs a current GL context.
 */
#include "platform/render/gl/gl_resources.h"

#include <cstddef>
#include <cstring>

#include "platform/render/render_log.h"

namespace engine::gl {
namespace {

// Frames without use before a GPU copy is freed.
constexpr uint64_t kUnusedFrames = 300;

// The names are not reset to 0, so the entry must be dropped afterwards, as both callers do.
void FreeMesh(GlMesh& m) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ebo);
    if (m.extra) glDeleteBuffers(1, &m.extra);
}

// Vertex colours and skin weights of a mesh that has them, in one buffer after each other.
GLuint UploadExtras(const engine::Mesh& mesh) {
    // The mesh's vertex array must be bound, since it records the attribute pointers set here. For
    // 100 vertices with both kinds of data, colours fill bytes 0 to 1599 and skin weights start at
    // 1600. The new buffer stays bound to GL_ARRAY_BUFFER.
    const size_t colorBytes = mesh.Colors().size() * sizeof(glm::vec4);
    const size_t skinBytes = mesh.Skin().size() * sizeof(SkinWeights);
    // Zero tells FreeMesh that there is no buffer to delete.
    if (colorBytes + skinBytes == 0) return 0;
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // Null data only reserves the storage; the two parts are copied in below.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(colorBytes + skinBytes), nullptr, GL_STATIC_DRAW);
    if (colorBytes) {
        glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(colorBytes), mesh.Colors().data());
        glEnableVertexAttribArray(8);
        glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, sizeof(glm::vec4), nullptr);
    }
    if (skinBytes) {
        glBufferSubData(GL_ARRAY_BUFFER, GLintptr(colorBytes), GLsizeiptr(skinBytes),
                        mesh.Skin().data());
        glEnableVertexAttribArray(9);
        // Joint numbers are converted to floats without normalising, so 7 arrives as 7.0. The
        // shader declares a vec4 and casts back to int.
        glVertexAttribPointer(9, 4, GL_UNSIGNED_SHORT, GL_FALSE, sizeof(SkinWeights),
                              reinterpret_cast<void*>(colorBytes + offsetof(SkinWeights, joints)));
        glEnableVertexAttribArray(10);
        glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, sizeof(SkinWeights),
                              reinterpret_cast<void*>(colorBytes + offsetof(SkinWeights, weights)));
    }
    return buffer;
}

void FreeTexture(GlTexture& t) {
    if (t.texture) glDeleteTextures(1, &t.texture);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    // Target refills the same entry after freeing it, so stale names must not remain.
    t.texture = t.depth = t.fbo = 0;
}

}  // namespace

GlResources::~GlResources() {
    for (auto& [id, m] : meshes_) FreeMesh(m);
    for (auto& [id, t] : textures_) FreeTexture(t);
}

// Frame numbers must not go backwards: the subtraction is unsigned and would wrap to a huge age.
// The sweep runs on multiples of 60, so an entry last used in frame 10 is 290 frames old and kept
// at 300, then 350 old and freed at 360. Erasing ends the life of references returned by Mesh and
// Target, so they should not be held across this call.
void GlResources::NewFrame(uint64_t frame) {
    frame_ = frame;
    if (frame % 60 != 0) return;
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (frame - it->second.lastUsed > kUnusedFrames) {
            FreeMesh(it->second);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (frame - it->second.lastUsed > kUnusedFrames) {
            FreeTexture(it->second);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

const GlMesh& GlResources::Mesh(const engine::Mesh& mesh) {
    // A new id creates a zeroed entry, and vao 0 means not uploaded yet. No revision is compared,
    // so geometry changed under the same id is not sent again while the entry lives.
    GlMesh& m = meshes_[mesh.Id()];
    m.lastUsed = frame_;
    if (m.vao) return m;
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ebo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh.Vertices().size() * sizeof(Vertex)),
                 mesh.Vertices().data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, uv)));
    // Without colours, attribute 8 reads the constant white the back end sets.
    m.extra = UploadExtras(mesh);
    // Matrix columns come from the shared instance buffer; the draw sets their offset.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // A mat4 input takes four slots, here 3 to 6, at byte offsets 0, 16, 32 and 48 of a 64-byte
    // matrix. The divisor of 1 steps to the next matrix per instance instead of per vertex.
    for (GLuint i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(3 + i);
        glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, sizeof(glm::mat4),
                              reinterpret_cast<void*>(sizeof(glm::vec4) * i));
        glVertexAttribDivisor(3 + i, 1);
    }
    // The element buffer binding is part of the vertex array, so it has to be made while the array
    // is bound, and the array is unbound before anything else can replace it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.Indices().size() * sizeof(uint32_t)),
                 mesh.Indices().data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    m.indexCount = GLsizei(mesh.Indices().size());
    return m;
}

GlTexture& GlResources::Entry(const engine::Texture& texture) {
    // Cached lookups pass through here too, which keeps a texture in use from being swept.
    GlTexture& t = textures_[texture.Id()];
    t.lastUsed = frame_;
    return t;
}

// Copies rows [begin, end) of the top-row-first pixels into scratch bottom row first, as GL
// wants them.
void GlResources::FlipRows(const engine::Texture& texture, int begin, int end) {
    // For rows [1, 3) scratch row 0 gets source row 2 and scratch row 1 gets source row 1. The
    // result lasts until the next call, as all uploads share scratch_.
    const size_t row = size_t(texture.Width()) * (texture.Kind() == TextureKind::Alpha ? 1 : 4);
    const auto& src = texture.Pixels();
    scratch_.resize(row * size_t(end - begin));
    for (int i = 0; i < end - begin; ++i)
        std::memcpy(&scratch_[size_t(i) * row], &src[size_t(end - 1 - i) * row], row);
}

GLuint GlResources::Texture(const engine::Texture& texture) {
    if (texture.Kind() == TextureKind::RenderTarget) return Target(texture).texture;
    GlTexture& t = Entry(texture);
    if (t.texture && t.revision == texture.Revision()) return t.texture;
    const bool alpha = texture.Kind() == TextureKind::Alpha;
    const bool mips = !alpha && !texture.pointFilter && texture.mipmaps;
    const GLenum format = alpha ? GL_RED : GL_RGBA;
    // Rows are tightly packed. With the default alignment of 4, an alpha texture 5 pixels wide
    // would be read as 8 bytes per row.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    int begin = 0, end = 0;
    // The partial path needs storage of the same size and a known row range smaller than the whole
    // image; otherwise everything is uploaded again.
    if (t.texture && t.width == texture.Width() && t.height == texture.Height() &&
        texture.ChangedRowsSince(t.revision, begin, end) && end - begin < texture.Height()) {
        // A few changes behind: only the rows they touched (new glyphs on an atlas page).
        glBindTexture(GL_TEXTURE_2D, t.texture);
        // An empty range uploads nothing, but the revision below still catches up.
        if (end > begin) {
            FlipRows(texture, begin, end);
            // GL counts rows from the bottom: in a texture 256 high, rows [10, 20) land at y 236
            // to 245.
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, texture.Height() - end, texture.Width(),
                            end - begin, format, GL_UNSIGNED_BYTE, scratch_.data());
            if (mips) glGenerateMipmap(GL_TEXTURE_2D);
            uploadedRows_ += uint64_t(end - begin);
        }
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        t.revision = texture.Revision();
        return t.texture;
    }
    if (!t.texture) glGenTextures(1, &t.texture);
    glBindTexture(GL_TEXTURE_2D, t.texture);
    FlipRows(texture, 0, texture.Height());
    if (alpha) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, texture.Width(), texture.Height(), 0, GL_RED,
                     GL_UNSIGNED_BYTE, scratch_.data());
        // Sampled as (1, 1, 1, coverage), so alpha textures tint like any other.
        const GLint swizzle[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.Width(), texture.Height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, scratch_.data());
    }
    uploadedRows_ += uint64_t(texture.Height());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    if (mips) glGenerateMipmap(GL_TEXTURE_2D);
    // Filters and wrap modes are written only with a whole upload.
    const GLint mag = texture.pointFilter ? GL_NEAREST : GL_LINEAR;
    // A mipmap filter is chosen only when mipmaps were generated; sampling with one while levels
    // are missing leaves the texture incomplete.
    const GLint min = texture.pointFilter ? GL_NEAREST : mips ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    const GLint wrap = texture.clampToEdge ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    t.width = texture.Width();
    t.height = texture.Height();
    t.revision = texture.Revision();
    return t.texture;
}

const GlTexture& GlResources::Target(const engine::Texture& target) {
    GlTexture& t = Entry(target);
    // A changed revision rebuilds the whole target, so its former contents are lost.
    if (t.fbo && t.revision == target.Revision()) return t;
    GLint previous = 0;  // a draw may be under way: keep its framebuffer bound
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    FreeTexture(t);
    t.width = target.Width();
    t.height = target.Height();
    t.revision = target.Revision();
    glGenTextures(1, &t.texture);
    glBindTexture(GL_TEXTURE_2D, t.texture);
    // Null data leaves the pixels undefined until something is drawn or cleared.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    const GLint filter = target.pointFilter ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    // Depth and stencil share one packed buffer, hence the combined attachment below.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, t.width, t.height);
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.texture, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              t.depth);
    // The entry keeps its names and revision even when incomplete, so the error is logged once per
    // build of the target, not on each lookup.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        RenderLogError("render target \"" + target.Name() + "\" could not be made complete");
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    return t;
}

}  // namespace engine::gl
