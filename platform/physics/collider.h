#pragma once
// Colliders: the shapes that bodies, triggers, casts and the navmesh bake see. A collider on
// an object with a Rigidbody moves with that body; one without is static (or a trigger that
// follows its object when moved by hand).

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/type_builder.h"

#include <cstdint>
#include <vector>

namespace engine {

class Rigidbody;
namespace detail {
struct PhysicsEntry;
}

/// The shape of a collider in its object's space, before the object's scale.
struct ColliderShape {
    enum class Kind : uint8_t { Box, Sphere, Capsule, Mesh };
    Kind kind = Kind::Box;
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};                              ///< box edge lengths
    float radius = 0.5f;                               ///< sphere and capsule
    float height = 2.0f;                               ///< capsule, end to end
    int axis = 1;                                      ///< capsule axis: 0 x, 1 y, 2 z
    const std::vector<glm::vec3>* vertices = nullptr;  ///< mesh
    const std::vector<int>* indices = nullptr;         ///< mesh, three per triangle

    static ColliderShape Box(const glm::vec3& center, const glm::vec3& size);
    static ColliderShape Sphere(const glm::vec3& center, float radius);
    static ColliderShape Capsule(const glm::vec3& center, float radius, float height, int axis);
};

class Collider : public Component {
  public:
    glm::vec3 center{0.0f};  ///< Offset of the shape in the object's space.
    bool isTrigger = false;  ///< Reports overlaps instead of colliding.

    /// Switches between trigger and solid at run time (an exit for what it touched).
    void SetTrigger(bool trigger);
    /// The body this collider moves with, or null.
    Rigidbody* AttachedRigidbody() const;
    /// The shape as authored (checked: IsValid says whether it can be built).
    virtual ColliderShape Shape() const = 0;
    /// False (and logged once) when the shape cannot be built: zero size, no triangles.
    bool IsValid();

    void OnEnable() override;
    void OnDisable() override;

    template <class D>
    static void Describe(TypeBuilder<D>& t) {
        t.Field("center", &Collider::center).Field("isTrigger", &Collider::isTrigger);
    }

  protected:
    /// What is wrong with the shape, or "" when it can be built.
    virtual const char* Problem() const = 0;

  private:
    friend class PhysicsWorld;
    friend struct detail::PhysicsEntry;
    detail::PhysicsEntry* entry_ = nullptr;
    bool problemReported_ = false;
};

/// A box of `size` edge lengths.
class BoxCollider : public Collider {
  public:
    glm::vec3 size{1.0f};
    ColliderShape Shape() const override;
    static void Describe(TypeBuilder<BoxCollider>& t);

  protected:
    const char* Problem() const override;
};

/// A sphere of `radius`.
class SphereCollider : public Collider {
  public:
    float radius = 0.5f;
    ColliderShape Shape() const override;
    static void Describe(TypeBuilder<SphereCollider>& t);

  protected:
    const char* Problem() const override;
};

/// A capsule of `radius` and end-to-end `height` along `direction` (0 x, 1 y, 2 z).
class CapsuleCollider : public Collider {
  public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;
    ColliderShape Shape() const override;
    static void Describe(TypeBuilder<CapsuleCollider>& t);

  protected:
    const char* Problem() const override;
};

/// A static triangle mesh: the authored `vertices` and `triangles`, or when those are empty
/// the mesh of the object's MeshRenderer.
class MeshCollider : public Collider {
  public:
    std::vector<glm::vec3> vertices;
    std::vector<int> triangles;  ///< three vertex indices per triangle
    ColliderShape Shape() const override;
    void Awake() override;
    static void Describe(TypeBuilder<MeshCollider>& t);

  protected:
    const char* Problem() const override;

  private:
    std::vector<glm::vec3> meshVertices_;  // taken from the renderer's mesh
    std::vector<int> meshIndices_;
};

}  // namespace engine
