/*
 * Chooses the mesh to draw, from a model asset or a procedural shape, and feeds its bounds and
 * draws to the renderer base. Awake fills mesh_ through RebuildMesh, and this has to happen before
 * UpdateBounds or AppendTo, which use the pointer without a null check.
 */
#include "platform/render/components/mesh_renderer.h"

#include "platform/engine/log.h"
#include "platform/engine/scene_object.h"
#include "platform/render/bounds.h"
#include "platform/render/render_log.h"

namespace engine {

void PrimitiveMesh::Describe(TypeBuilder<PrimitiveMesh>& t) {
    t.Name("PrimitiveMesh")
        .Field("primitive", &PrimitiveMesh::primitive)
        .Field("size", &PrimitiveMesh::size)
        .Field("radius", &PrimitiveMesh::radius)
        .Field("height", &PrimitiveMesh::height)
        .Field("segments", &PrimitiveMesh::segments);
}

void MeshRenderer::Describe(TypeBuilder<MeshRenderer>& t) {
    t.Name("MeshRenderer")
        .Base<Renderer>()
        .Field("mesh", &MeshRenderer::mesh)
        .Field("meshAsset", &MeshRenderer::meshAsset);
}

void MeshRenderer::Awake() {
    Renderer::Awake();
    RebuildMesh();
}

void MeshRenderer::RebuildMesh() {
    if (!meshAsset.Empty()) {
        // A missing model has reported itself as it failed to load.
        if (std::shared_ptr<const engine::Mesh> m = meshAsset.Get()) {
            mesh_ = std::move(m);
            return;
        }
        ShowContentError();
    }
    PrimitiveShape shape;
    shape.size = mesh.size;
    shape.radius = mesh.radius;
    shape.height = mesh.height;
    shape.segments = mesh.segments;
    if (std::optional<PrimitiveType> type = ParsePrimitiveType(mesh.primitive)) {
        shape.type = *type;
        if (std::string problem = ValidatePrimitive(shape); !problem.empty())
            Log::Warn("{}: {}; using the nearest valid size", Where("MeshRenderer"), problem);
    } else {
        RenderLogContentError(
            fmt::format("{}: unknown primitive \"{}\" (expected one of {}); drawing a magenta box",
                        Where("MeshRenderer"), mesh.primitive, PrimitiveTypeNames()));
        // Resetting the whole shape also drops the authored sizes, so an unknown name gives a
        // default shape whatever the other fields say.
        shape = PrimitiveShape{};
        ShowContentError();
    }
    mesh_ = BuildPrimitive(shape);
}

void MeshRenderer::SetSharedMesh(std::shared_ptr<const engine::Mesh> m) {
    // Null is ignored and the current mesh stays. The authored fields do not change, so a later
    // RebuildMesh replaces the mesh set here.
    if (m) mesh_ = std::move(m);
}

bool MeshRenderer::IsStill() const {
    return Object().IsStatic();
}

void MeshRenderer::UpdateBounds(glm::mat4& model, Aabb& worldBounds) {
    model = Transform().LocalToWorld();
    worldBounds = TransformAabb(mesh_->LocalBounds(), model);
}

void MeshRenderer::AppendTo(ViewContext& context) {
    // A mesh outside the view can still throw a shadow into it, so only one that is both unseen
    // and casts none is skipped.
    if (!context.visible && !castShadows) return;
    AppendMeshDraws(context, *mesh_);
}

}  // namespace engine
