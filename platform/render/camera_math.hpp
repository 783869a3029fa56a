#pragma once

// Camera maths shared by the GL renderer, the null renderer and game code: the same numbers
// with or without a GPU.
//
// Conventions: the world has +y up; an object faces its local +z (forward) with local +x to its
// right, as the game's formulas assume. A camera looks along its forward. The view matrix maps
// into GL eye space (looking down -z), so it mirrors z: its determinant is -1 and triangles keep
// their winding only if the renderer flips the front face (glFrontFace) or culls the other side.
// Screen points are pixels with the origin at the bottom-left; viewport points run 0..1.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

// A perspective camera: where it is, where it looks, and the pixel screen it draws into.
struct CameraDesc {
    glm::vec3 position{0.0f};                    // world position
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // world rotation; forward is rotation * +z
    float fieldOfView = 60.0f;                   // vertical field of view in degrees
    float nearClip = 0.3f;                       // near clip plane distance (> 0)
    float farClip = 1000.0f;                     // far clip plane distance (> nearClip)
    float pixelWidth = 1280.0f;  // screen width in pixels (virtual 1280 when headless)
    float pixelHeight = 720.0f;  // screen height in pixels (virtual 720 when headless)

    float Aspect() const;       // width / height, safe for a zero-sized screen
    glm::vec3 Forward() const;  // rotation * +z
    glm::vec3 Right() const;    // rotation * +x
    glm::vec3 Up() const;       // rotation * +y
};

// A half-line: origin plus unit direction.
struct Ray {
    glm::vec3 origin{0.0f};                 // start point
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit direction
    glm::vec3 GetPoint(float distance) const {
        return origin + direction * distance;
    }  // point along
};

// Axis-aligned box given by its corners.
struct Aabb {
    glm::vec3 min{0.0f};                                      // smallest corner
    glm::vec3 max{0.0f};                                      // largest corner
    glm::vec3 Center() const { return (min + max) * 0.5f; }   // centre point
    glm::vec3 Extents() const { return (max - min) * 0.5f; }  // half sizes
};

// Where a box lies relative to a frustum.
enum class FrustumResult { Outside, Intersecting, Inside };

// The six clip planes of a camera, each as (normal, d) with normal pointing inward and unit length:
// a point p is inside a plane when dot(normal, p) + d >= 0.
struct Frustum {
    glm::vec4 planes[6];  // left, right, bottom, top, near, far

    static Frustum FromMatrix(const glm::mat4& viewProjection);  // Gribb-Hartmann extraction
    static Frustum FromCamera(const CameraDesc& camera);         // frustum of a camera
    bool Contains(const glm::vec3& point) const;                 // point inside all six planes
    FrustumResult Test(const Aabb& worldBox) const;              // world-space box
    FrustumResult Test(const Aabb& localBox, const glm::mat4& localToWorld) const;  // oriented box
    bool Intersects(const Aabb& localBox, const glm::mat4& localToWorld) const {    // not Outside
        return Test(localBox, localToWorld) != FrustumResult::Outside;
    }
};

glm::mat4 ViewMatrix(const CameraDesc& camera);            // world -> GL eye space (looks down -z)
glm::mat4 ProjectionMatrix(const CameraDesc& camera);      // GL perspective (clip z in -w..w)
glm::mat4 ViewProjectionMatrix(const CameraDesc& camera);  // Projection * View

// World point to viewport (0..1 bottom-left; z = depth along forward, negative behind). Points
// behind the camera go through the same perspective divide, so they come out mirrored.
glm::vec3 WorldToViewportPoint(const CameraDesc& camera, const glm::vec3& world);
// World point to screen pixels (bottom-left origin; z = depth along forward, negative behind).
glm::vec3 WorldToScreenPoint(const CameraDesc& camera, const glm::vec3& world);
// Viewport point (x, y in 0..1, z = depth along forward) back to a world point.
glm::vec3 ViewportToWorldPoint(const CameraDesc& camera, const glm::vec3& viewport);
// Screen point (x, y in pixels, z = depth along forward) back to a world point.
glm::vec3 ScreenToWorldPoint(const CameraDesc& camera, const glm::vec3& screen);
// Ray from the near plane through a viewport point (0..1).
Ray ViewportPointToRay(const CameraDesc& camera, const glm::vec2& viewport);
// Ray from the near plane through a screen point in pixels.
Ray ScreenPointToRay(const CameraDesc& camera, const glm::vec2& screen);

}  // namespace engine
