#pragma once
// Position, rotation and scale of a scene object, local to its parent, with ordered children.
// Rotations are quaternions, also offered as Euler degrees applied Z, then X, then Y.

#include "platform/engine/math.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class SceneObject;

/// The rotation that points +Z along `forward` with +Y as near `up` as it can be (identity for
/// a zero vector; straight along `up`, +Z of the world serves as the up).
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = {0, 1, 0});

class Transform {
  public:
    explicit Transform(SceneObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    /// The scene object this transform belongs to.
    SceneObject& Object() const { return *owner_; }

    // --- local space ---
    const glm::vec3& LocalPosition() const { return localPosition_; }
    void SetLocalPosition(const glm::vec3& position);
    const glm::quat& LocalRotation() const { return localRotation_; }
    void SetLocalRotation(const glm::quat& rotation);
    /// Local rotation as Euler degrees, each in [0, 360).
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);
    const glm::vec3& LocalScale() const { return localScale_; }
    void SetLocalScale(const glm::vec3& scale);
    /// Sets local position and rotation at once.
    void SetLocalPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);

    // --- world space ---
    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& position);
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& rotation);
    /// World rotation as Euler degrees, each in [0, 360).
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    /// Sets world position and rotation at once.
    void SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);
    /// The world scale, approximated when rotation and non-uniform scale mix.
    glm::vec3 LossyScale() const;
    /// Local-to-world matrix (cached until something changes).
    const glm::mat4& LocalToWorld() const;
    /// A number that grows whenever the world pose may have changed: a set of this transform's
    /// local values, a new parent, or a change above it. Services keep the value they last saw
    /// (physics after writing a body's pose) and compare; reading it changes nothing.
    uint64_t PoseVersion() const;
    /// World-to-local matrix.
    glm::mat4 WorldToLocal() const;

    // --- directions in world space ---
    glm::vec3 Forward() const;  ///< +Z
    glm::vec3 Right() const;    ///< +X
    glm::vec3 Up() const;       ///< +Y
    /// Turns so that Forward points along `direction` (world space).
    void SetForward(const glm::vec3& direction);

    // --- conversions ---
    /// A local point to world space.
    glm::vec3 TransformPoint(const glm::vec3& point) const;
    /// A world point to local space.
    glm::vec3 InverseTransformPoint(const glm::vec3& point) const;
    /// A local direction to world space (rotation only).
    glm::vec3 TransformDirection(const glm::vec3& direction) const;
    /// A world direction to local space (rotation only).
    glm::vec3 InverseTransformDirection(const glm::vec3& direction) const;

    // --- movement ---
    /// Moves by a vector in local axes (selfSpace) or world axes.
    void Translate(const glm::vec3& delta, bool selfSpace = true);
    /// Rotates by Euler degrees about local axes (selfSpace) or world axes.
    void Rotate(const glm::vec3& eulerDegrees, bool selfSpace = true);
    /// Rotates about a world axis through a world point.
    void RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);
    /// Turns Forward towards a world point, keeping `up` as close as possible.
    void LookAt(const glm::vec3& target, const glm::vec3& up = {0, 1, 0});
    /// Turns Forward towards another transform.
    void LookAt(const Transform& target, const glm::vec3& up = {0, 1, 0});

    // --- hierarchy ---
    /// The parent, or null for a root.
    Transform* Parent() const { return parent_; }
    /// Moves under a new parent (null: root). keepWorld keeps the world pose.
    void SetParent(Transform* parent, bool keepWorld = true);
    /// The root of this hierarchy.
    Transform& Root();
    size_t ChildCount() const { return children_.size(); }
    /// Child by order.
    Transform* Child(size_t index) const {
        return index < children_.size() ? children_[index] : nullptr;
    }
    /// The children in order.
    const std::vector<Transform*>& Children() const { return children_; }
    /// A descendant by a path of names separated by "/" ("Canvas/HpFile"), or null.
    Transform* Find(std::string_view path) const;
    /// Position among the siblings.
    size_t SiblingIndex() const;
    /// Moves to a position among the siblings (clamped).
    void SetSiblingIndex(size_t index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    /// True when this is `other` or below it.
    bool IsChildOf(const Transform& other) const;

  private:
    friend class SceneObject;
    friend class World;
    /// Notes a change of this transform's own pose (local values or parent).
    void MarkDirty();
    void MarkMatrixDirty();
    void RemoveChild(Transform* child);
    void AttachChild(Transform* child, size_t index);

    SceneObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    mutable glm::mat4 localToWorld_{1.0f};
    uint64_t version_ = 0;  // when the own pose last changed, on one clock for all transforms
    mutable bool dirty_ = true;
};

/// Euler degrees (applied Z, then X, then Y) to a quaternion.
glm::quat EulerToQuat(const glm::vec3& degrees);
/// A quaternion to Euler degrees, each in [0, 360).
glm::vec3 QuatToEuler(const glm::quat& rotation);

}  // namespace engine
