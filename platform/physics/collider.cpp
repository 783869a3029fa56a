/*
 * Describes collider shapes from their authored fields, checks them, and enters or removes
 * colliders in the physics world as they are enabled or disabled. Each concrete collider supplies
 * Shape and Problem, and IsValid turns the latter's text into a yes or no with a single log entry.
 * A mesh collider may depend on Awake having copied the renderer's mesh before its shape is asked
 * for.
 */
#include "platform/physics/collider.h"

#include "platform/engine/log.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/components/mesh_renderer.h"
#include "platform/render/mesh.h"

#include <cmath>

namespace engine {

namespace {
// Infinity and NaN are refused along with zero and negative numbers.
bool Positive(float v) {
    return std::isfinite(v) && v > 0;
}
}  // namespace

void Collider::OnEnable() {
    PhysicsWorld::Of(GetWorld()).Add(*this);
}

void Collider::OnDisable() {
    // The lookup may give null here, in which case there is no physics world to leave.
    if (PhysicsWorld* p = PhysicsWorld::Find(GetWorld())) p->Remove(*this);
}

void Collider::SetTrigger(bool trigger) {
    if (trigger == isTrigger) return;
    isTrigger = trigger;
    // A disabled collider needs only the new flag, since OnEnable adds it to the physics world
    // later.
    if (!IsActiveAndEnabled()) return;
    PhysicsWorld& physics = PhysicsWorld::Of(GetWorld());
    physics.Remove(*this, true);  // what it touched as the old kind ends for both sides
    physics.Add(*this);
}

Rigidbody* Collider::AttachedRigidbody() const {
    Rigidbody* body = Object().GetComponent<Rigidbody>();
    // A disabled body counts as no body.
    return body && body->IsActiveAndEnabled() ? body : nullptr;
}

bool Collider::IsValid() {
    const char* problem = Problem();
    // An empty string means no problem, so an override of Problem must not return null.
    if (!*problem) return true;
    if (!problemReported_) {
        Log::Error("{} on \"{}\": {}; the object goes on without this collider", Type().Name(),
                   ObjectPath(Object()), problem);
        problemReported_ = true;
    }
    return false;
}

// --- box ---

void BoxCollider::Describe(TypeBuilder<BoxCollider>& t) {
    t.Name("BoxCollider").Base<Collider>().Field("size", &BoxCollider::size);
}

ColliderShape ColliderShape::Box(const glm::vec3& center, const glm::vec3& size) {
    ColliderShape s;
    s.kind = Kind::Box;
    s.center = center;
    s.size = size;
    return s;
}

ColliderShape ColliderShape::Sphere(const glm::vec3& center, float radius) {
    ColliderShape s;
    s.kind = Kind::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
}

ColliderShape ColliderShape::Capsule(const glm::vec3& center, float radius, float height,
                                     int axis) {
    // Takes centre and radius from the sphere, then changes the kind; size keeps its default,
    // unused by a capsule.
    ColliderShape s = Sphere(center, radius);
    s.kind = Kind::Capsule;
    s.height = height;
    s.axis = axis;
    return s;
}

ColliderShape BoxCollider::Shape() const {
    return ColliderShape::Box(center, size);
}

const char* BoxCollider::Problem() const {
    return Positive(size.x) && Positive(size.y) && Positive(size.z)
               ? ""
               : "its size must be above zero on every axis";
}

// --- sphere ---

void SphereCollider::Describe(TypeBuilder<SphereCollider>& t) {
    t.Name("SphereCollider").Base<Collider>().Field("radius", &SphereCollider::radius);
}

ColliderShape SphereCollider::Shape() const {
    return ColliderShape::Sphere(center, radius);
}

const char* SphereCollider::Problem() const {
    return Positive(radius) ? "" : "its radius must be above zero";
}

// --- capsule ---

void CapsuleCollider::Describe(TypeBuilder<CapsuleCollider>& t) {
    t.Name("CapsuleCollider")
        .Base<Collider>()
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
}

ColliderShape CapsuleCollider::Shape() const {
    return ColliderShape::Capsule(center, radius, height, direction);
}

const char* CapsuleCollider::Problem() const {
    if (!Positive(radius) || !Positive(height)) return "its radius and height must be above zero";
    if (direction < 0 || direction > 2) return "its direction must be 0 (x), 1 (y) or 2 (z)";
    return "";
}

// --- mesh ---

void MeshCollider::Describe(TypeBuilder<MeshCollider>& t) {
    t.Name("MeshCollider")
        .Base<Collider>()
        .Field("vertices", &MeshCollider::vertices)
        .Field("triangles", &MeshCollider::triangles);
}

void MeshCollider::Awake() {
    // One filled list is enough to count as authored. Vertices without triangles are therefore not
    // replaced by the renderer's mesh, and Problem reports them as having no triangles.
    if (!vertices.empty() || !triangles.empty()) return;
    auto* renderer = Object().GetComponent<MeshRenderer>();
    if (!renderer) return;
    // The renderer may not have built its mesh yet, so it is asked to. If there is still none,
    // both lists stay empty and the collider is reported as invalid.
    if (!renderer->SharedMesh()) renderer->RebuildMesh();
    if (!renderer->SharedMesh()) return;
    const Mesh& mesh = *renderer->SharedMesh();
    // Positions and indices are copied, so later changes to the renderer's mesh do not reach this
    // collider.
    meshVertices_.clear();
    for (const Vertex& v : mesh.Vertices()) meshVertices_.push_back(v.position);
    meshIndices_.assign(mesh.Indices().begin(), mesh.Indices().end());
}

ColliderShape MeshCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Mesh;
    s.center = center;
    // Must stay the same test as in Awake, or the shape could point at lists that were not filled.
    // The pointers lead to this component's own vectors and are good only while it lives.
    const bool own = !vertices.empty() || !triangles.empty();
    s.vertices = own ? &vertices : &meshVertices_;
    s.indices = own ? &triangles : &meshIndices_;
    return s;
}

const char* MeshCollider::Problem() const {
    const ColliderShape s = Shape();
    if (s.indices->size() < 3) return "it has no triangles";
    if (s.indices->size() % 3 != 0) return "its triangle list is not a multiple of three";
    // With 4 vertices, indices 0 to 3 pass, while -1 and 4 are refused before they can be used to
    // read a vertex.
    for (int i : *s.indices) {
        if (i < 0 || size_t(i) >= s.vertices->size()) return "a triangle names a missing vertex";
    }
    // Vertices that no triangle uses are checked as well.
    for (const glm::vec3& v : *s.vertices) {
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
            return "a vertex is not a finite number";
    }
    return "";
}

}  // namespace engine
