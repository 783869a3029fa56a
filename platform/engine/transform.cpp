/*
 * Keeps each transform's local position, rotation and scale as the source of truth and derives the
 * world pose from them through the parent chain. World-space setters convert their argument into
 * the parent's space and end in a local setter, which stamps a new version and marks the cached
 * matrices of the subtree stale. LocalToWorld rebuilds a stale matrix on demand, parents first,
 * which upholds the rule that everything below a stale transform is stale too. Parent changes go
 * through the World, while the order of children lives in the parent's list.
 */
#include "platform/engine/transform.h"

#include "platform/engine/scene_object.h"
#include "platform/engine/world.h"

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/euler_angles.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// One clock for every transform, so that a change above a transform is newer than any change
// it saw before.
uint64_t g_poseClock = 0;

float Wrap360(float degrees) {
    // fmod keeps the sign of its input, so -90 stays -90 and becomes 270 below. Adding 360 to a
    // tiny negative can round to exactly 360, so values from 359.9999 up become 0, which keeps the
    // result below 360.
    float d = std::fmod(degrees, 360.0f);
    if (d < 0) d += 360.0f;
    if (d >= 359.9999f) d = 0;
    return d;
}

}  // namespace

glm::quat EulerToQuat(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    // Z first, then X, then Y: q = qy * qx * qz.
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 QuatToEuler(const glm::quat& rotation) {
    float y, x, z;
    // The angles come out in Y, X, Z order to match q = qy * qx * qz, so this undoes EulerToQuat;
    // the return line reorders them to x, y, z.
    glm::extractEulerAngleYXZ(glm::mat4_cast(glm::normalize(rotation)), y, x, z);
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

void Transform::MarkDirty() {
    version_ = ++g_poseClock;
    MarkMatrixDirty();
}

void Transform::MarkMatrixDirty() {
    // A clean matrix means clean ancestors, since LocalToWorld builds the parents first, so a
    // dirty transform has no clean one below it and the walk can stop. Repeated sets between two
    // reads walk the children once.
    if (dirty_) return;  // children are dirty already
    dirty_ = true;
    for (Transform* c : children_) c->MarkMatrixDirty();
}

uint64_t Transform::PoseVersion() const {
    // The newest own change along the parent chain: no walk of the children on a set.
    uint64_t version = version_;
    // Each stamp exceeds all earlier ones on the shared clock, so a change anywhere up the chain
    // raises this maximum: with own version 7 and parent 4, a parent set stamped 9 gives 9.
    for (const Transform* t = parent_; t; t = t->parent_) version = std::max(version, t->version_);
    return version;
}

void Transform::SetLocalPosition(const glm::vec3& position) {
    localPosition_ = position;
    MarkDirty();
}

void Transform::SetLocalRotation(const glm::quat& rotation) {
    localRotation_ = glm::normalize(rotation);
    MarkDirty();
}

void Transform::SetLocalScale(const glm::vec3& scale) {
    localScale_ = scale;
    MarkDirty();
}

void Transform::SetLocalPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
    localPosition_ = position;
    localRotation_ = glm::normalize(rotation);
    MarkDirty();
}

glm::vec3 Transform::LocalEulerAngles() const {
    return QuatToEuler(localRotation_);
}
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    SetLocalRotation(EulerToQuat(degrees));
}

const glm::mat4& Transform::LocalToWorld() const {
    if (dirty_) {
        // Builds translation * rotation * scale by scaling the rotation's columns. A child at x =
        // 3 under an unrotated parent at x = 10 with scale 2 lands at 10 + 2 * 3 = 16.
        glm::mat4 local = glm::mat4_cast(localRotation_);
        local[0] *= localScale_.x;
        local[1] *= localScale_.y;
        local[2] *= localScale_.z;
        local[3] = glm::vec4(localPosition_, 1.0f);
        localToWorld_ = parent_ ? parent_->LocalToWorld() * local : local;
        dirty_ = false;
    }
    return localToWorld_;
}

glm::mat4 Transform::WorldToLocal() const {
    return glm::inverse(LocalToWorld());
}

glm::vec3 Transform::Position() const {
    return glm::vec3(LocalToWorld()[3]);
}

void Transform::SetPosition(const glm::vec3& position) {
    SetLocalPosition(parent_ ? glm::vec3(parent_->WorldToLocal() * glm::vec4(position, 1.0f))
                             : position);
}

glm::quat Transform::Rotation() const {
    return parent_ ? glm::normalize(parent_->Rotation() * localRotation_) : localRotation_;
}

void Transform::SetRotation(const glm::quat& rotation) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->Rotation()) * rotation : rotation);
}

glm::vec3 Transform::EulerAngles() const {
    return QuatToEuler(Rotation());
}
void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(EulerToQuat(degrees));
}

void Transform::SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

glm::vec3 Transform::LossyScale() const {
    return parent_ ? parent_->LossyScale() * localScale_ : localScale_;
}

glm::vec3 Transform::Forward() const {
    return Rotation() * glm::vec3(0, 0, 1);
}
glm::vec3 Transform::Right() const {
    return Rotation() * glm::vec3(1, 0, 0);
}
glm::vec3 Transform::Up() const {
    return Rotation() * glm::vec3(0, 1, 0);
}

void Transform::SetForward(const glm::vec3& direction) {
    LookAt(Position() + direction, glm::vec3(0, 1, 0));
}

glm::vec3 Transform::TransformPoint(const glm::vec3& point) const {
    return glm::vec3(LocalToWorld() * glm::vec4(point, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& point) const {
    return glm::vec3(WorldToLocal() * glm::vec4(point, 1.0f));
}
glm::vec3 Transform::TransformDirection(const glm::vec3& direction) const {
    return Rotation() * direction;
}
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& direction) const {
    return glm::inverse(Rotation()) * direction;
}

void Transform::Translate(const glm::vec3& delta, bool selfSpace) {
    SetPosition(Position() + (selfSpace ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const glm::vec3& eulerDegrees, bool selfSpace) {
    const glm::quat q = EulerToQuat(eulerDegrees);
    if (selfSpace) {
        SetLocalRotation(localRotation_ * q);
    } else {
        SetRotation(q * Rotation());
    }
}

void Transform::RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
    const float len = glm::length(axis);
    if (len < 1e-6f) return;
    const glm::quat q = glm::angleAxis(glm::radians(degrees), axis / len);
    // Swings the offset from the point, then turns the transform by the same q. A quarter turn
    // about +Y through the origin takes (1, 0, 0) to (0, 0, -1).
    SetPosition(point + q * (Position() - point));
    SetRotation(q * Rotation());
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    if (glm::dot(forward, forward) < 1e-12f) return glm::quat(1, 0, 0, 0);
    const glm::vec3 f = glm::normalize(forward);
    // With up = +Y and f = +Z this gives +X, and f x r then gives +Y back. The product vanishes
    // when f is parallel to up, hence the fallbacks; the last one covers f along world Z as well.
    glm::vec3 r = glm::cross(up, f);
    if (glm::dot(r, r) < 1e-12f) r = glm::cross(glm::vec3(0, 0, 1), f);  // looking along up
    if (glm::dot(r, r) < 1e-12f) r = glm::vec3(1, 0, 0);
    r = glm::normalize(r);
    return glm::quat_cast(glm::mat3(r, glm::cross(f, r), f));
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& up) {
    const glm::vec3 f = target - Position();
    if (glm::dot(f, f) < 1e-12f) return;
    SetRotation(LookRotation(f, up));
}

void Transform::LookAt(const Transform& target, const glm::vec3& up) {
    LookAt(target.Position(), up);
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

void Transform::RemoveChild(Transform* child) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) children_.erase(it);
}

void Transform::AttachChild(Transform* child, size_t index) {
    index = std::min(index, children_.size());
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), child);
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    if (parent == parent_) return;
    if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
    // The world pose must be read before Reparent, while the old parent still defines it.
    const glm::vec3 position = Position();
    const glm::quat rotation = Rotation();
    const glm::vec3 scale = LossyScale();
    owner_->GetWorld().Reparent(*owner_, parent ? &parent->Object() : nullptr);
    if (keepWorld) {
        SetPosition(position);
        SetRotation(rotation);
        const glm::vec3 parentScale = parent_ ? parent_->LossyScale() : glm::vec3(1.0f);
        // Divides out the parent's scale per axis: a world scale of 6 under a parent scale of 2
        // needs a local 3. A zero parent axis can't be divided by, so the world value is stored as
        // it is.
        SetLocalScale(glm::vec3(parentScale.x != 0 ? scale.x / parentScale.x : scale.x,
                                parentScale.y != 0 ? scale.y / parentScale.y : scale.y,
                                parentScale.z != 0 ? scale.z / parentScale.z : scale.z));
    } else {
        // The local values stay, but the world pose may differ under the new parent, so the
        // version and matrices must be refreshed.
        MarkDirty();
    }
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    size_t start = 0;
    while (t && start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view name = path.substr(start, end - start);
        const Transform* next = nullptr;
        for (const Transform* c : t->children_) {
            if (c->owner_->Name() == name) {
                next = c;
                break;
            }
        }
        t = next;
        start = end + 1;
    }
    return const_cast<Transform*>(t);
}

size_t Transform::SiblingIndex() const {
    if (!parent_) return owner_->GetWorld().RootIndex(*owner_);
    auto& siblings = parent_->children_;
    return static_cast<size_t>(std::find(siblings.begin(), siblings.end(), this) -
                               siblings.begin());
}

void Transform::SetSiblingIndex(size_t index) {
    if (!parent_) {
        owner_->GetWorld().SetRootIndex(*owner_, index);
        return;
    }
    // Removed first, so index counts the list without this transform: moving A in [A, B, C] to 1
    // gives [B, A, C].
    parent_->RemoveChild(this);
    parent_->AttachChild(this, index);
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(static_cast<size_t>(-1));
}

bool Transform::IsChildOf(const Transform& other) const {
    // Starts at this, so a transform counts as its own child; SetParent relies on that to refuse
    // itself as parent.
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &other) return true;
    }
    return false;
}

}  // namespace engine
