/*
 * Collects the triangles a navmesh is baked from, in world space and Recast's winding. Walk goes
 * down the object tree from the roots and hands shapes to Append and AppendBox, which add to one
 * vertex and index list; the bounds are worked out once at the end. The two gathering calls differ
 * in how they judge what is live: by the running state, or by the flags of a scene not yet active.
 * Geometry and bake settings are hashed together so that equal input can reuse a stored bake.
 */
#include "platform/nav/nav_geometry.h"

#include "platform/engine/scene_object.h"
#include "platform/engine/world.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/components/mesh_renderer.h"
#include "platform/render/mesh.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace engine {

namespace {

// A scene that is built but not yet active has no live objects or components: there the flags
// that will make them live count instead.
bool Live(const Component& c, bool loading) {
    return loading ? c.Enabled() : c.IsActiveAndEnabled();
}

bool OnABody(const Collider& c, bool loading) {
    if (!loading) return c.AttachedRigidbody() != nullptr;
    const Rigidbody* body = c.Object().GetComponent<Rigidbody>();
    return body && body->Enabled();
}

// A static object's solid colliders, or its mesh when it has none.
void Walk(SceneObject& o, NavGeometry& out, bool loading) {
    // An inactive object cuts off its whole subtree, but one that is not static still has its
    // children visited, since they may be static themselves.
    if (!(loading ? o.ActiveSelf() : o.ActiveInHierarchy())) return;
    for (Transform* child : o.Transform().Children()) Walk(child->Object(), out, loading);
    if (!o.IsStatic()) return;
    bool any = false;
    for (size_t i = 0; i < o.ComponentCount(); ++i) {
        auto* c = dynamic_cast<Collider*>(o.ComponentAt(i));
        if (!c || !Live(*c, loading) || c->isTrigger || OnABody(*c, loading)) continue;
        if (dynamic_cast<CharacterController*>(c) || !c->IsValid()) continue;
        const ColliderShape s = c->Shape();
        const glm::mat4& m = o.Transform().LocalToWorld();
        // Set only by a collider that was used: an object with nothing but triggers or a character
        // controller falls back to its rendered mesh.
        any = true;
        switch (s.kind) {
            case ColliderShape::Kind::Box:
                out.AppendBox(s.center, s.size, m);
                break;
            case ColliderShape::Kind::Sphere:
                out.AppendBox(s.center, glm::vec3(2 * s.radius), m);
                break;
            case ColliderShape::Kind::Capsule: {
                glm::vec3 size(2 * s.radius);
                // A capsule shorter than its diameter gets a sphere's box: radius 0.5 with height
                // 0.6 gives 1 along the axis, with height 2 it gives 2.
                size[s.axis] = std::max(s.height, 2 * s.radius);
                out.AppendBox(s.center, size, m);
                break;
            }
            case ColliderShape::Kind::Mesh: {
                // The centre moves the mesh in the object's space.
                out.Append(*s.vertices, *s.indices, m * glm::translate(glm::mat4(1.0f), s.center));
                break;
            }
        }
    }
    if (any) return;
    auto* renderer = o.GetComponent<MeshRenderer>();
    if (!renderer || !Live(*renderer, loading)) return;
    if (loading && !renderer->SharedMesh()) renderer->RebuildMesh();  // made on Awake otherwise
    if (!renderer->SharedMesh()) return;
    const Mesh& mesh = *renderer->SharedMesh();
    std::vector<glm::vec3> points;
    points.reserve(mesh.Vertices().size());
    for (const Vertex& v : mesh.Vertices()) points.push_back(v.position);
    const std::vector<int> tris(mesh.Indices().begin(), mesh.Indices().end());
    out.Append(points, tris, o.Transform().LocalToWorld());
}

// Takes the hash so far and returns the next, so several buffers chain into one value and their
// order matters.
uint64_t Fnv(uint64_t h, const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace

void NavGeometry::Append(const std::vector<glm::vec3>& points, const std::vector<int>& tris,
                         const glm::mat4& toWorld, bool engineWinding) {
    // Indices are shifted past the vertices already there: with 24 floats stored the base is 8,
    // and index 2 becomes 10.
    const int base = int(vertices.size() / 3);
    for (const glm::vec3& p : points) {
        const glm::vec3 w = glm::vec3(toWorld * glm::vec4(p, 1.0f));
        vertices.insert(vertices.end(), {w.x, w.y, w.z});
    }
    // Recast reads the other winding as facing up; mirrored objects turn it once more.
    const bool mirrored = (glm::determinant(glm::mat3(toWorld)) < 0) != engineWinding;
    // An unmirrored object in the engine's winding has its last two corners swapped, 0 1 2 to 0 2
    // 1; a mirrored one is already turned and stays. A leftover of one or two indices is ignored.
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        triangles.push_back(base + tris[i]);
        triangles.push_back(base + tris[mirrored ? i + 2 : i + 1]);
        triangles.push_back(base + tris[mirrored ? i + 1 : i + 2]);
    }
}

void NavGeometry::AppendBox(const glm::vec3& center, const glm::vec3& size,
                            const glm::mat4& toWorld) {
    const glm::vec3 h = size * 0.5f;
    std::vector<glm::vec3> corners;
    corners.reserve(8);
    // The bits of i pick the side on x, y and z, so corner 6 is -x, +y, +z. The indices in kFaces
    // depend on this numbering.
    for (int i = 0; i < 8; ++i) {
        corners.push_back(center +
                          glm::vec3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z));
    }
    // Each face in Recast's winding, facing out.
    static const std::vector<int> kFaces = {
        2, 6, 7, 2, 7, 3,  // top (+y)
        0, 1, 5, 0, 5, 4,  // bottom
        0, 2, 3, 0, 3, 1,  // -z
        4, 5, 7, 4, 7, 6,  // +z
        0, 4, 6, 0, 6, 2,  // -x
        1, 3, 7, 1, 7, 5,  // +x
    };
    Append(corners, kFaces, toWorld, false);
}

void NavGeometry::ComputeBounds() {
    if (vertices.empty()) {
        boundsMin = boundsMax = glm::vec3(0.0f);
        return;
    }
    boundsMin = boundsMax = {vertices[0], vertices[1], vertices[2]};
    for (size_t i = 0; i < vertices.size(); i += 3) {
        const glm::vec3 p(vertices[i], vertices[i + 1], vertices[i + 2]);
        boundsMin = glm::min(boundsMin, p);
        boundsMax = glm::max(boundsMax, p);
    }
}

NavGeometry GatherStaticGeometry(World& world) {
    NavGeometry g;
    for (SceneObject* root : world.Roots()) Walk(*root, g, false);
    g.ComputeBounds();
    return g;
}

NavGeometry GatherLoadedGeometry(const std::vector<SceneObject*>& roots) {
    NavGeometry g;
    for (SceneObject* root : roots) Walk(*root, g, true);
    g.ComputeBounds();
    return g;
}

// The settings are copied into a float array so that no struct padding is hashed. The agent type
// is left out, so equal settings for two types give the same key and the caller must tell them
// apart. The bounds are left out because they follow from the vertices.
uint64_t HashBakeInput(const NavGeometry& geometry, const NavBakeParams& params) {
    uint64_t h = 14695981039346656037ull;
    const uint32_t version = 1;  // bumped when the bake itself changes
    h = Fnv(h, &version, sizeof version);
    h = Fnv(h, geometry.vertices.data(), geometry.vertices.size() * sizeof(float));
    h = Fnv(h, geometry.triangles.data(), geometry.triangles.size() * sizeof(int));
    const float p[] = {params.agentRadius,    params.agentHeight, params.agentMaxClimb,
                       params.agentMaxSlope,  params.cellSize,    params.cellHeight,
                       float(params.tileSize)};
    h = Fnv(h, p, sizeof p);
    return h;
}

}  // namespace engine
