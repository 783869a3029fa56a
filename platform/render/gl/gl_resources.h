#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>

#include "platform/render/mesh.h"
#include "platform/render/texture.h"

namespace engine::gl {

/// A mesh's buffers on the GPU.
struct GlMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLuint extra = 0;  ///< Vertex colours and skin weights, when the mesh has them.
    GLsizei indexCount = 0;
    uint64_t lastUsed = 0;
};

/// A texture on the GPU; render targets also have a framebuffer and depth buffer.
struct GlTexture {
    GLuint texture = 0;
    GLuint fbo = 0;
    GLuint depth = 0;
    int width = 0, height = 0;
    uint64_t revision = 0;
    uint64_t lastUsed = 0;
};

/// Uploads meshes and textures on first use, keyed by their ids, and frees the ones no frame
/// has used for a while (their CPU objects are usually gone by then).
class GlResources {
  public:
    /// `instanceBuffer` holds per-instance matrices; every mesh's vertex array reads it.
    explicit GlResources(GLuint instanceBuffer) : instanceBuffer_(instanceBuffer) {}
    ~GlResources();
    GlResources(const GlResources&) = delete;
    GlResources& operator=(const GlResources&) = delete;

    /// The GPU copy of a mesh (its vertex array is ready to draw).
    const GlMesh& Mesh(const engine::Mesh& mesh);
    /// The GL texture to sample for a texture (a render target's colour buffer included).
    GLuint Texture(const engine::Texture& texture);
    /// The framebuffer of a render target, made or resized on demand.
    const GlTexture& Target(const engine::Texture& target);
    /// Marks the start of frame `frame` and frees what has long been unused.
    void NewFrame(uint64_t frame);
    /// Texture rows sent to the GPU so far (whole uploads count every row).
    uint64_t UploadedRows() const { return uploadedRows_; }

  private:
    GlTexture& Entry(const engine::Texture& texture);
    void FlipRows(const engine::Texture& texture, int begin, int end);

    GLuint instanceBuffer_;
    uint64_t frame_ = 0;
    std::unordered_map<uint64_t, GlMesh> meshes_;
    std::unordered_map<uint64_t, GlTexture> textures_;
    std::vector<uint8_t> scratch_;
    uint64_t uploadedRows_ = 0;
};

}  // namespace engine::gl
