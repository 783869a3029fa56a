/*
 * Connects a scene camera to the render service and to the shared camera maths. The service knows
 * the camera only between OnEnable and OnDisable. Desc gathers the transform, lens fields and
 * pixel size into a CameraDesc, and the conversions run on that. Screen functions also shift by
 * the corner of PixelRect, since the maths knows only a size.
 */
#include "platform/render/components/camera.h"

#include <algorithm>

#include "platform/engine/scene_object.h"
#include "platform/engine/world.h"
#include "platform/render/render_service.h"

namespace engine {

void DescribeEnum(EnumBuilder<CameraClearFlags>& e) {
    e.Name("CameraClearFlags")
        .Value("Skybox", CameraClearFlags::Skybox)
        .Value("SolidColor", CameraClearFlags::SolidColor)
        .Value("Depth", CameraClearFlags::Depth)
        .Value("Nothing", CameraClearFlags::Nothing);
}

void Camera::Describe(TypeBuilder<Camera>& t) {
    t.Name("Camera")
        .Field("fieldOfView", &Camera::fieldOfView)
        .Range(1, 179)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("depth", &Camera::depth)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("rect", &Camera::rect)
        .Field("targetTexture", &Camera::targetTexture)
        .Field("targetSize", &Camera::targetSize);
}

Camera* Camera::Main() {
    World* world = World::Current();
    return world ? RenderService::Of(*world).MainCamera() : nullptr;
}

void Camera::Awake() {
    // The name is resolved just once here; changing targetTexture afterwards does not change
    // target_.
    if (!targetTexture.empty())
        target_ = RenderService::Of(GetWorld()).RenderTexture(targetTexture, targetSize);
}

void Camera::OnEnable() {
    // The service is given a plain pointer to this component, so the removal in OnDisable must
    // stay paired with it.
    RenderService::Of(GetWorld()).AddCamera(this);
}
void Camera::OnDisable() {
    RenderService::Of(GetWorld()).RemoveCamera(this);
}

std::shared_ptr<Texture> Camera::TargetTexture() const {
    return target_;
}
void Camera::SetTargetTexture(std::shared_ptr<Texture> texture) {
    // A null texture makes TargetPixels fall back to the screen size.
    target_ = std::move(texture);
}

glm::vec2 Camera::TargetPixels() const {
    if (target_) return {float(target_->Width()), float(target_->Height())};
    return glm::vec2(RenderService::Of(GetWorld()).ScreenSize());
}

glm::vec4 Camera::PixelRect() const {
    const glm::vec2 screen = TargetPixels();
    // Both corners are clamped, not the size: x -0.25 with width 0.5 leaves 0 to 0.25, or 320 of
    // 1280 pixels. A negative width ends up as 0.
    const glm::vec2 lo = glm::clamp(glm::vec2(rect.x, rect.y), 0.0f, 1.0f);
    const glm::vec2 hi = glm::clamp(glm::vec2(rect.x + rect.z, rect.y + rect.w), 0.0f, 1.0f);
    return {lo * screen, glm::max(hi - lo, 0.0f) * screen};
}

CameraDesc Camera::Desc() const {
    CameraDesc d;
    d.position = Transform().Position();
    d.rotation = Transform().Rotation();
    d.fieldOfView = fieldOfView;
    d.nearClip = nearClipPlane;
    d.farClip = farClipPlane;
    const glm::vec4 r = PixelRect();
    // Taking the size of the rect, not of the whole target, makes the aspect ratio follow a split
    // screen.
    d.pixelWidth = r.z;
    d.pixelHeight = r.w;
    return d;
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    return engine::WorldToViewportPoint(Desc(), world);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec4 r = PixelRect();
    const glm::vec3 v = WorldToViewportPoint(world);
    // For the right half of a 1280 pixel screen, viewport x 0.5 lands at 640 + 0.5 * 640 = 960.
    return {r.x + v.x * r.z, r.y + v.y * r.w, v.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
    return engine::ViewportToWorldPoint(Desc(), viewport);
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    const glm::vec4 r = PixelRect();
    // At least one pixel, so an empty rect does not divide by zero.
    const glm::vec2 size = glm::max(glm::vec2(r.z, r.w), 1.0f);
    return ViewportToWorldPoint({(screen.x - r.x) / size.x, (screen.y - r.y) / size.y, screen.z});
}

Ray Camera::ViewportPointToRay(const glm::vec2& viewport) const {
    return engine::ViewportPointToRay(Desc(), viewport);
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    const glm::vec4 r = PixelRect();
    const glm::vec2 size = glm::max(glm::vec2(r.z, r.w), 1.0f);
    // The inverse of WorldToScreenPoint's shift: pixel 960 in that right half gives (960 - 640) /
    // 640 = 0.5.
    return ViewportPointToRay((screen - glm::vec2(r.x, r.y)) / size);
}

}  // namespace engine
