/*
 * Merges meshes into larger ones, grouped by material, shadow casting and a square chunk of the XZ
 * plane. Geometry is transformed by its model matrix as it is added, and Build then turns each
 * group into a child object with its own renderer. Renderers taken from a scene are disabled at
 * once and remembered with their index ranges, which Build hands to BatchLift. A material's chunk
 * size affects only meshes added after it is set, since the group key is computed on adding.
 */
#include "platform/render/static_batch.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/engine/scene_object.h"
#include "platform/engine/world.h"
#include "platform/render/batch_lift.h"
#include "platform/render/components/mesh_renderer.h"

namespace engine {

StaticBatcher::StaticBatcher(float chunkSize) : chunk_(std::max(1.0f, chunkSize)) {}

void StaticBatcher::SetChunkSize(const Material& material, float chunkSize) {
    chunkOf_[material.Id()] = std::max(1.0f, chunkSize);
}

void StaticBatcher::Add(const Mesh& mesh, const glm::mat4& model,
                        const std::shared_ptr<Material>& material, bool castShadows) {
    if (!material || mesh.Indices().empty()) return;
    Place(mesh, model, material, castShadows);
}

std::tuple<StaticBatcher::Key, uint32_t, uint32_t> StaticBatcher::Place(
    const Mesh& mesh, const glm::mat4& model, const std::shared_ptr<Material>& material,
    bool castShadows) {
    // The whole mesh goes to the chunk holding its transformed bounds centre, even if it sticks
    // out. With a chunk of 50, a centre at x = -10, z = 120 falls in cell -1,2; rounding down
    // rather than towards zero keeps x = -10 and x = 10 apart.
    const glm::vec3 c = glm::vec3(model * glm::vec4(mesh.LocalBounds().Center(), 1.0f));
    const auto own = chunkOf_.find(material->Id());
    const float chunk = own == chunkOf_.end() ? chunk_ : own->second;
    const Key key{material->Id(), castShadows, int(std::floor(c.x / chunk)),
                  int(std::floor(c.z / chunk))};
    Batch& b = batches_[key];
    if (!b.material) b.material = material;
    // The inverse transpose keeps normals perpendicular to their surface under non-uniform scale;
    // a zero-length result falls back to the mesh's own normal.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
    // The mesh's indices count from its own first vertex, so they are shifted by the vertices
    // already in the batch.
    const uint32_t base = uint32_t(b.vertices.size());
    for (const Vertex& v : mesh.Vertices()) {
        Vertex w = v;
        w.position = glm::vec3(model * glm::vec4(v.position, 1.0f));
        const glm::vec3 n = normalMatrix * v.normal;
        const float len = glm::length(n);
        w.normal = len > 0.0f ? n / len : v.normal;
        b.vertices.push_back(w);
    }
    // A mirroring transform turns the winding round; flip it back so faces stay outward.
    const bool mirrored = glm::determinant(glm::mat3(model)) < 0.0f;
    const std::vector<uint32_t>& idx = mesh.Indices();
    const uint32_t first = uint32_t(b.indices.size());
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        b.indices.push_back(base + idx[i]);
        b.indices.push_back(base + idx[mirrored ? i + 2 : i + 1]);
        b.indices.push_back(base + idx[mirrored ? i + 1 : i + 2]);
    }
    // Later meshes only append to the batch, so this index range still holds when Build uses it.
    return {key, first, uint32_t(b.indices.size()) - first};
}

int StaticBatcher::AddStaticRenderers(SceneObject& root) {
    std::vector<MeshRenderer*> renderers;
    root.GetComponentsInChildren<MeshRenderer>(renderers);
    int taken = 0;
    for (MeshRenderer* r : renderers) {
        SceneObject& o = r->Object();
        if (!o.IsStatic() || !o.ActiveInHierarchy() || !r->Enabled() || !r->SharedMesh()) continue;
        const glm::mat4& model = o.Transform().LocalToWorld();
        Taken entry{r, {}};
        for (const auto& m : r->SharedMaterials()) {
            if (m && !r->SharedMesh()->Indices().empty())
                entry.pieces.push_back(Place(*r->SharedMesh(), model, m, r->castShadows));
        }
        taken_.push_back(std::move(entry));
        // Left enabled, it would be drawn alongside its batch; this also makes a second call skip
        // it through the Enabled check above.
        r->SetEnabled(false);
        ++taken;
    }
    return taken;
}

int StaticBatcher::Build(SceneObject& parent) {
    World& world = parent.GetWorld();
    BatchLift& lift = BatchLift::Of(world);
    std::map<Key, size_t> numbers;
    int made = 0;
    for (auto& [key, b] : batches_) {
        std::string name =
            fmt::format("Batch {} {},{}", b.material->Name(), std::get<2>(key), std::get<3>(key));
        std::replace(name.begin(), name.end(), '/', '.');  // "/" separates object paths
        SceneObject* o = world.CreateObject(name);
        o->Transform().SetParent(&parent.Transform(), false);
        o->SetStatic(true);
        auto* r = o->AddComponent<MeshRenderer>();
        r->castShadows = std::get<1>(key);
        r->SetSharedMesh(std::make_shared<Mesh>(name, std::move(b.vertices), std::move(b.indices)));
        r->SetSharedMaterial(b.material);
        numbers[key] = lift.AddBatch(*r);
        ++made;
    }
    // Runs once every batch has its number, because a renderer with several materials can have
    // pieces in several batches.
    for (Taken& t : taken_) {
        std::vector<BatchLift::Piece> pieces;
        for (const auto& [key, first, count] : t.pieces)
            pieces.push_back({numbers[key], first, count});
        lift.AddMember(*t.renderer, std::move(pieces));
    }
    taken_.clear();
    batches_.clear();
    return made;
}

}  // namespace engine
