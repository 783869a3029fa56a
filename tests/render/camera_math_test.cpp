/*
 * Checks the camera's mapping between world, viewport and screen, its view-projection matrix and
 * the frustum test. The expected values come from plain trigonometry or from a second route to the
 * same result, such as the matrix or a round trip. Viewport values run from 0 to 1 from the bottom
 * left, screen values are in pixels, and z is the depth along the camera's forward axis in both.
 */
#include "platform/render/camera_math.hpp"

#include <cmath>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {
namespace {

constexpr float kEps = 1e-3f;

// A positive angle turns +z towards +x, so Yaw(90) faces +x.
glm::quat Yaw(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0));
}

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float eps = kEps) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

// Camera at the origin looking down +z on the virtual 1280x720 screen.
CameraDesc DefaultCamera() {
    return CameraDesc{};
}

TEST(CameraMath, PointsInFrontLandWhereTheLensPutsThem) {
    const CameraDesc cam = DefaultCamera();
    // Half of the default 60 degree vertical field of view. At depth 10 the view reaches 10 *
    // 0.577 = 5.77 up and, times the aspect of 1.78, 10.26 sideways; half of each lands at 0.25
    // and 0.75.
    const float tanHalf = std::tan(glm::radians(30.0f));
    const float aspect = 1280.0f / 720.0f;
    struct Case {
        glm::vec3 world;
        glm::vec3 viewport;
    } cases[] = {
        {{0, 0, 10}, {0.5f, 0.5f, 10}},
        {{10 * tanHalf * aspect, 0, 10}, {1.0f, 0.5f, 10}},  // right edge
        {{0, -10 * tanHalf, 10}, {0.5f, 0.0f, 10}},          // bottom edge
        {{-5 * tanHalf * aspect, 5 * tanHalf, 10}, {0.25f, 0.75f, 10}},
    };
    for (const Case& c : cases) {
        ExpectNear(WorldToViewportPoint(cam, c.world), c.viewport);
        // Pixel values run up to 1280, so they get a wider tolerance than viewport values.
        ExpectNear(WorldToScreenPoint(cam, c.world),
                   {c.viewport.x * 1280.0f, c.viewport.y * 720.0f, c.viewport.z}, 0.05f);
    }
}

TEST(CameraMath, PointsBehindTheCameraHaveNegativeDepthAndAreMirrored) {
    CameraDesc cam = DefaultCamera();
    cam.position = {0, 2, 0};
    // Relative to the camera the points are (1, 1, 5) and (1, 1, -5). The first lands at about
    // (0.60, 0.67), the second at (0.40, 0.33).
    const glm::vec3 ahead = WorldToViewportPoint(cam, {1, 3, 5});
    const glm::vec3 behind = WorldToViewportPoint(cam, {1, 3, -5});
    EXPECT_NEAR(ahead.z, 5.0f, kEps);
    EXPECT_NEAR(behind.z, -5.0f, kEps);
    // The perspective divide by a negative depth mirrors about the centre.
    EXPECT_GT(ahead.x, 0.5f);
    EXPECT_GT(ahead.y, 0.5f);
    EXPECT_NEAR(behind.x, 1.0f - ahead.x, kEps);
    EXPECT_NEAR(behind.y, 1.0f - ahead.y, kEps);
    // Even a hair behind the camera the sign must be right, as x and y alone can't show that a
    // point is behind.
    EXPECT_LT(WorldToScreenPoint(cam, {0, 0, -0.01f}).z, 0.0f);
}

TEST(CameraMath, PointOnTheCameraPlaneStaysFinite) {
    // At depth 0 the perspective divide would be by zero, so this depth needs its own handling.
    const glm::vec3 v = WorldToViewportPoint(DefaultCamera(), {1, 1, 0});
    EXPECT_TRUE(std::isfinite(v.x));
    EXPECT_TRUE(std::isfinite(v.y));
    EXPECT_EQ(v.z, 0.0f);
}

TEST(CameraMath, TurnedCameraUsesItsOwnForwardAndRight) {
    CameraDesc cam = DefaultCamera();
    cam.rotation = Yaw(90.0f);  // faces +x, its right is -z
    ExpectNear(cam.Forward(), {1, 0, 0});
    ExpectNear(cam.Right(), {0, 0, -1});
    ExpectNear(WorldToViewportPoint(cam, {10, 0, 0}), {0.5f, 0.5f, 10});
    // One unit towards -z is to this camera's right, so the point moves right on the screen.
    EXPECT_GT(WorldToViewportPoint(cam, {10, 0, -1}).x, 0.5f);
    EXPECT_NEAR(WorldToViewportPoint(cam, {-4, 0, 0}).z, -4.0f, kEps);
}

TEST(CameraMath, ViewportAgreesWithTheGlMatrices) {
    CameraDesc cam;
    cam.position = {3, 4, -2};
    // The pitch is applied first and the yaw second; a positive pitch tilts the view down.
    cam.rotation = Yaw(30.0f) * glm::angleAxis(glm::radians(20.0f), glm::vec3(1, 0, 0));
    cam.fieldOfView = 45.0f;
    cam.pixelWidth = 800;
    cam.pixelHeight = 600;
    const glm::mat4 vp = ViewProjectionMatrix(cam);
    for (const glm::vec3 p : {glm::vec3(5, 3, 8), glm::vec3(-2, 1, 6), glm::vec3(10, -3, 20)}) {
        const glm::vec4 clip = vp * glm::vec4(p, 1.0f);
        const glm::vec3 v = WorldToViewportPoint(cam, p);
        // The matrix leaves the view depth in w, which is why it equals the viewport z. Dividing
        // by w gives -1 to 1, and (n + 1) / 2 turns that into 0 to 1.
        EXPECT_NEAR(clip.w, v.z, kEps);
        EXPECT_NEAR((clip.x / clip.w + 1) * 0.5f, v.x, kEps);
        EXPECT_NEAR((clip.y / clip.w + 1) * 0.5f, v.y, kEps);
    }
    // Depth runs from -1 at the near plane to +1 at the far plane.
    const glm::vec4 nearClip = vp * glm::vec4(cam.position + cam.Forward() * cam.nearClip, 1.0f);
    const glm::vec4 farClip = vp * glm::vec4(cam.position + cam.Forward() * cam.farClip, 1.0f);
    EXPECT_NEAR(nearClip.z / nearClip.w, -1.0f, kEps);
    EXPECT_NEAR(farClip.z / farClip.w, 1.0f, kEps);
}

TEST(CameraMath, ScreenRayWorldRoundTrip) {
    CameraDesc cam;
    cam.position = {1, 10, -20};
    cam.rotation = Yaw(-40.0f) * glm::angleAxis(glm::radians(15.0f), glm::vec3(1, 0, 0));
    for (const glm::vec2 screen :
         {glm::vec2(640, 360), glm::vec2(0, 0), glm::vec2(1280, 720), glm::vec2(100, 650)}) {
        const Ray ray = ScreenPointToRay(cam, screen);
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
        EXPECT_NEAR(WorldToScreenPoint(cam, ray.origin).z, cam.nearClip, kEps);  // on near plane
        // Any point along the ray must project back to the pixel it came from; 50 is just a
        // distance well past the near plane.
        const glm::vec3 far = WorldToScreenPoint(cam, ray.GetPoint(50.0f));
        EXPECT_NEAR(far.x, screen.x, 0.01f);
        EXPECT_NEAR(far.y, screen.y, 0.01f);
        // The 12.5 is depth along the camera's forward axis, not distance along the ray. The two
        // differ for pixels away from the centre.
        const glm::vec3 world = ScreenToWorldPoint(cam, {screen, 12.5f});
        ExpectNear(WorldToScreenPoint(cam, world), {screen, 12.5f}, 0.01f);
    }
    const Ray centre = ViewportPointToRay(cam, {0.5f, 0.5f});
    ExpectNear(centre.direction, cam.Forward());
}

TEST(CameraMath, DegenerateCameraGivesFiniteMatrices) {
    CameraDesc cam;
    // Zero height, equal clip planes and a zero angle would each cause a division by zero in a
    // plain perspective matrix.
    cam.pixelHeight = 0;
    cam.nearClip = 0;
    cam.farClip = 0;
    cam.fieldOfView = 0;
    const glm::mat4 vp = ViewProjectionMatrix(cam);
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_TRUE(std::isfinite(vp[c][r]));
}

Aabb BoxAt(const glm::vec3& center, float half) {
    return {center - half, center + half};
}

TEST(Frustum, AxisAlignedBoxesInOutAndAcross) {
    const Frustum f = Frustum::FromCamera(DefaultCamera());
    // Half the view's width at depth 20, about 20.5. The box centred there spans 19.5 to 21.5 and
    // crosses the edge; 3 further out it misses the view.
    const float edgeX = 20 * std::tan(glm::radians(30.0f)) * 1280.0f / 720.0f;
    struct Case {
        const char* name;
        Aabb box;
        FrustumResult expected;
    } cases[] = {
        {"ahead", BoxAt({0, 0, 20}, 1), FrustumResult::Inside},
        {"behind", BoxAt({0, 0, -5}, 1), FrustumResult::Outside},
        {"around the camera", BoxAt({0, 0, 0}, 1), FrustumResult::Intersecting},
        {"past the far plane", BoxAt({0, 0, 1100}, 10), FrustumResult::Outside},
        {"across the far plane", BoxAt({0, 0, 1000}, 10), FrustumResult::Intersecting},
        {"across the left edge", BoxAt({-edgeX, 0, 20}, 1), FrustumResult::Intersecting},
        {"left of the view", BoxAt({-edgeX - 3, 0, 20}, 1), FrustumResult::Outside},
        {"above the view", BoxAt({0, 30, 20}, 1), FrustumResult::Outside},
    };
    for (const Case& c : cases) EXPECT_EQ(f.Test(c.box), c.expected) << c.name;
    EXPECT_TRUE(f.Contains({0, 0, 5}));
    EXPECT_FALSE(f.Contains({0, 0, 0.1f}));  // in front of the near plane
}

TEST(Frustum, FollowsTheCameraRotation) {
    CameraDesc cam;
    cam.rotation = Yaw(180.0f);  // looks down -z
    const Frustum f = Frustum::FromCamera(cam);
    EXPECT_EQ(f.Test(BoxAt({0, 0, 20}, 1)), FrustumResult::Outside);
    EXPECT_EQ(f.Test(BoxAt({0, 0, -20}, 1)), FrustumResult::Inside);
}

TEST(Frustum, OrientedBoxesUseTheirRealShape) {
    const CameraDesc cam = DefaultCamera();
    const Frustum f = Frustum::FromCamera(cam);
    // A long thin stick laid parallel to the left clip plane, two units outside it: its world
    // bounding box would reach into the view, the oriented box does not.
    const glm::vec3 along =
        glm::normalize(glm::vec3(-std::tan(glm::radians(30.0f)) * cam.Aspect(), 0.0f, 1.0f));
    // The first vector turned by a quarter, so it has length 1 and the factor 2 below is a true
    // distance from the plane.
    const glm::vec3 outward(-along.z, 0.0f, along.x);  // away from the view, in the ground plane
    const glm::vec3 center = along * 30.0f + outward * 2.0f;
    const Aabb stick{{-0.1f, -0.1f, -20.0f}, {0.1f, 0.1f, 20.0f}};
    // The angle that turns the stick's long z axis onto that direction.
    const float yaw = std::atan2(along.x, along.z);
    // The rotation applies first, about the stick's own centre, and then the move. The stick is
    // 0.1 thick on each side, so it stays about 1.9 clear of the plane.
    const glm::mat4 placed =
        glm::rotate(glm::translate(glm::mat4(1.0f), center), yaw, glm::vec3(0, 1, 0));
    EXPECT_EQ(f.Test(stick, placed), FrustumResult::Outside);
    EXPECT_FALSE(f.Intersects(stick, placed));
    // Moved onto the plane it crosses it.
    const glm::mat4 crossing = glm::rotate(glm::translate(glm::mat4(1.0f), center - outward * 2.0f),
                                           yaw, glm::vec3(0, 1, 0));
    EXPECT_EQ(f.Test(stick, crossing), FrustumResult::Intersecting);
    // Scale counts: a unit box far to the side, scaled up, reaches into the view.
    const Aabb unit{{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}};
    // At depth 20 the view ends near x = 20.5, far from the unit box at 60. Scaled by 100 about
    // its own centre the box spans x 10 to 110 and reaches in.
    const glm::mat4 side = glm::translate(glm::mat4(1.0f), {60, 0, 20});
    EXPECT_EQ(f.Test(unit, side), FrustumResult::Outside);
    EXPECT_EQ(f.Test(unit, glm::scale(side, glm::vec3(100.0f))), FrustumResult::Intersecting);
}

}  // namespace
}  // namespace engine
