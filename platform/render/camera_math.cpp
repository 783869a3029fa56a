/*
 * Turns a CameraDesc into matrices, point conversions, rays and frustum planes. LensOf and Unit
 * first make the raw camera values usable, and the projection, the conversions and the rays all
 * build on them, so they agree on the same clamped lens. Screen functions only scale by the pixel
 * size and leave the rest to their viewport counterparts. Frustums are read from the combined
 * view-projection matrix, and both box tests end in TestBox.
 */
#include "platform/render/camera_math.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {
namespace {

// Keeps bad camera values (zero or negative planes, degenerate angles) from producing NaNs.
struct Lens {
    float tanHalfFov;  // tan(fov / 2)
    float aspect;      // width / height
    float nearClip;    // > 0
    float farClip;     // > nearClip
};

Lens LensOf(const CameraDesc& camera) {
    // At 0 degrees the tangent would be 0 and later divisions would fail; towards 180 it grows
    // without bound.
    const float fov = std::clamp(camera.fieldOfView, 1e-3f, 179.9f);
    const float nearClip = std::max(camera.nearClip, 1e-5f);
    // The far plane stays beyond the near one: near 0.3 with far 0.1 gives about 0.30031. The
    // relative part matters for large near values, the absolute part for tiny ones.
    const float farClip = std::max(camera.farClip, nearClip * 1.001f + 1e-5f);
    return {std::tan(glm::radians(fov) * 0.5f), camera.Aspect(), nearClip, farClip};
}

glm::quat Unit(const glm::quat& q) {
    const float len = glm::length(q);
    // A zero quaternion has no direction and becomes the identity.
    return len > 1e-12f ? q / len : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

// Camera-local direction (forward = +z) through a viewport point, with unit depth.
glm::vec3 LocalDirection(const Lens& lens, const glm::vec2& viewport) {
    // Viewport 0..1 maps to -1..1. With a 90 degree field of view and aspect 16:9, viewport (1,
    // 0.5) gives the direction (1.78, 0, 1).
    const glm::vec2 ndc = viewport * 2.0f - 1.0f;
    return {ndc.x * lens.tanHalfFov * lens.aspect, ndc.y * lens.tanHalfFov, 1.0f};
}

// Plane (a, b, c, d) scaled so that its normal has unit length.
glm::vec4 Normalized(const glm::vec4& plane) {
    const float len = glm::length(glm::vec3(plane));
    return len > 0.0f ? plane / len : plane;
}

// Compares the centre's signed distance to each plane with the box's reach along the plane normal.
// The axes are half-edge vectors. With a reach of 1, distance -2 is outside, 0.5 intersects and 3
// is inside. A box near a frustum corner can be reported as intersecting although it lies outside,
// since planes are tested one by one.
FrustumResult TestBox(const glm::vec4 (&planes)[6], const glm::vec3& center, const glm::vec3& axisX,
                      const glm::vec3& axisY, const glm::vec3& axisZ) {
    FrustumResult result = FrustumResult::Inside;
    for (const glm::vec4& plane : planes) {
        const glm::vec3 n(plane);
        const float distance = glm::dot(n, center) + plane.w;
        const float radius = std::abs(glm::dot(n, axisX)) + std::abs(glm::dot(n, axisY)) +
                             std::abs(glm::dot(n, axisZ));
        if (distance < -radius) return FrustumResult::Outside;
        // No early return here, because a later plane may still put the box outside.
        if (distance < radius) result = FrustumResult::Intersecting;
    }
    return result;
}

}  // namespace

float CameraDesc::Aspect() const {
    return (pixelWidth > 0.0f && pixelHeight > 0.0f) ? pixelWidth / pixelHeight : 1.0f;
}

glm::vec3 CameraDesc::Forward() const {
    return Unit(rotation) * glm::vec3(0.0f, 0.0f, 1.0f);
}
glm::vec3 CameraDesc::Right() const {
    return Unit(rotation) * glm::vec3(1.0f, 0.0f, 0.0f);
}
glm::vec3 CameraDesc::Up() const {
    return Unit(rotation) * glm::vec3(0.0f, 1.0f, 0.0f);
}

glm::mat4 ViewMatrix(const CameraDesc& camera) {
    // The conjugate equals the inverse only for a unit quaternion, hence Unit. The translation
    // applies first, so the rotation turns about the camera.
    const glm::mat4 worldToLocal = glm::mat4_cast(glm::conjugate(Unit(camera.rotation))) *
                                   glm::translate(glm::mat4(1.0f), -camera.position);
    // Local +z (forward) becomes eye -z.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * worldToLocal;
}

glm::mat4 ProjectionMatrix(const CameraDesc& camera) {
    const Lens lens = LensOf(camera);
    // Going back through atan gives the clamped angle, in the radians that glm expects, rather
    // than the raw field.
    return glm::perspective(2.0f * std::atan(lens.tanHalfFov), lens.aspect, lens.nearClip,
                            lens.farClip);
}

glm::mat4 ViewProjectionMatrix(const CameraDesc& camera) {
    return ProjectionMatrix(camera) * ViewMatrix(camera);
}

glm::vec3 WorldToViewportPoint(const CameraDesc& camera, const glm::vec3& world) {
    const Lens lens = LensOf(camera);
    const glm::vec3 local = glm::conjugate(Unit(camera.rotation)) * (world - camera.position);
    // The perspective divide by depth; a point on the camera plane is nudged off it, not NaN.
    float w = local.z;
    if (std::abs(w) < 1e-6f) w = std::signbit(w) ? -1e-6f : 1e-6f;
    // With a 90 degree field of view and aspect 1, local (5, 0, 10) gives ndcX 0.5 and so viewport
    // x 0.75.
    const float ndcX = local.x / (w * lens.tanHalfFov * lens.aspect);
    const float ndcY = local.y / (w * lens.tanHalfFov);
    // Returns the true depth, not the nudged w.
    return {(ndcX + 1.0f) * 0.5f, (ndcY + 1.0f) * 0.5f, local.z};
}

glm::vec3 WorldToScreenPoint(const CameraDesc& camera, const glm::vec3& world) {
    const glm::vec3 v = WorldToViewportPoint(camera, world);
    return {v.x * camera.pixelWidth, v.y * camera.pixelHeight, v.z};
}

glm::vec3 ViewportToWorldPoint(const CameraDesc& camera, const glm::vec3& viewport) {
    // The direction has unit depth, so scaling by z sets the depth along forward, not the distance
    // from the camera.
    const glm::vec3 local = LocalDirection(LensOf(camera), glm::vec2(viewport)) * viewport.z;
    return camera.position + Unit(camera.rotation) * local;
}

glm::vec3 ScreenToWorldPoint(const CameraDesc& camera, const glm::vec3& screen) {
    const float w = camera.pixelWidth > 0.0f ? camera.pixelWidth : 1.0f;
    const float h = camera.pixelHeight > 0.0f ? camera.pixelHeight : 1.0f;
    return ViewportToWorldPoint(camera, {screen.x / w, screen.y / h, screen.z});
}

Ray ViewportPointToRay(const CameraDesc& camera, const glm::vec2& viewport) {
    const Lens lens = LensOf(camera);
    const glm::quat q = Unit(camera.rotation);
    const glm::vec3 local = LocalDirection(lens, viewport);
    // The origin uses the direction before it is normalized, which puts it exactly on the near
    // plane.
    return {camera.position + q * (local * lens.nearClip), glm::normalize(q * local)};
}

Ray ScreenPointToRay(const CameraDesc& camera, const glm::vec2& screen) {
    const float w = camera.pixelWidth > 0.0f ? camera.pixelWidth : 1.0f;
    const float h = camera.pixelHeight > 0.0f ? camera.pixelHeight : 1.0f;
    return ViewportPointToRay(camera, {screen.x / w, screen.y / h});
}

Frustum Frustum::FromMatrix(const glm::mat4& m) {
    // glm is column-major: m[column][row].
    const glm::vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const glm::vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const glm::vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const glm::vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    Frustum f;
    // A point is inside when x, y and z lie in -w..w. The left limit x >= -w reads dot(row3 +
    // row0, p) >= 0, so the sum of the rows is the plane itself; the others follow alike.
    f.planes[0] = Normalized(row3 + row0);
    f.planes[1] = Normalized(row3 - row0);
    f.planes[2] = Normalized(row3 + row1);
    f.planes[3] = Normalized(row3 - row1);
    f.planes[4] = Normalized(row3 + row2);
    f.planes[5] = Normalized(row3 - row2);
    return f;
}

Frustum Frustum::FromCamera(const CameraDesc& camera) {
    return FromMatrix(ViewProjectionMatrix(camera));
}

bool Frustum::Contains(const glm::vec3& point) const {
    for (const glm::vec4& plane : planes) {
        // A point exactly on a plane counts as inside.
        if (glm::dot(glm::vec3(plane), point) + plane.w < 0.0f) return false;
    }
    return true;
}

FrustumResult Frustum::Test(const Aabb& worldBox) const {
    const glm::vec3 e = worldBox.Extents();
    return TestBox(planes, worldBox.Center(), {e.x, 0.0f, 0.0f}, {0.0f, e.y, 0.0f},
                   {0.0f, 0.0f, e.z});
}

FrustumResult Frustum::Test(const Aabb& localBox, const glm::mat4& localToWorld) const {
    const glm::vec3 e = localBox.Extents();
    const glm::vec3 center(localToWorld * glm::vec4(localBox.Center(), 1.0f));
    // The matrix columns are the local axes in world space, scale included, so the box is tested
    // as oriented and not through a larger axis-aligned one.
    return TestBox(planes, center, glm::vec3(localToWorld[0]) * e.x,
                   glm::vec3(localToWorld[1]) * e.y, glm::vec3(localToWorld[2]) * e.z);
}

}  // namespace engine
