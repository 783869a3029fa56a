#pragma once

#include <memory>
#include <string>

#include "platform/engine/type_builder.h"
#include "platform/render/camera_math.hpp"
#include "platform/render/texture.h"

namespace engine {

/// What a camera does with its rectangle before drawing.
enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };
void DescribeEnum(EnumBuilder<CameraClearFlags>& e);

/// A perspective camera. Screen points are pixels with the origin at the bottom-left of the
/// screen (or of its target texture); viewport points run 0..1 over the camera's rectangle;
/// z is the depth in front of the camera (negative behind). Works the same headless, on a
/// virtual 1280x720 screen.
class Camera : public Component {
  public:
    float fieldOfView = 60.0f;                               ///< Vertical field of view in degrees.
    float nearClipPlane = 0.3f;                              ///< Near plane distance.
    float farClipPlane = 1000.0f;                            ///< Far plane distance.
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;  ///< Skybox clears to the colour.
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};        ///< Clear colour.
    float depth = 0.0f;                                      ///< Drawing order: lower first.
    int cullingMask = -1;                                    ///< Layers drawn (bit n = layer n).
    glm::vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};  ///< Viewport x, y, width, height (0..1).
    std::string targetTexture;               ///< Named render texture to draw into ("" = screen).
    glm::vec2 targetSize{512.0f, 512.0f};    ///< Size of that texture in pixels.

    /// The main camera: the first enabled one tagged "MainCamera", else the first by depth;
    /// null when there is none.
    static Camera* Main();

    /// Position, rotation, lens and pixel size of the camera's rectangle.
    CameraDesc Desc() const;
    /// The camera's rectangle in pixels: x, y (bottom-left), width, height.
    glm::vec4 PixelRect() const;
    /// Width of the camera's rectangle in pixels.
    int PixelWidth() const { return int(PixelRect().z); }
    /// Height of the camera's rectangle in pixels.
    int PixelHeight() const { return int(PixelRect().w); }
    /// The render texture drawn into, or null for the screen.
    std::shared_ptr<Texture> TargetTexture() const;
    /// Draws into a render texture from now on (null: the screen).
    void SetTargetTexture(std::shared_ptr<Texture> texture);

    /// World point to screen pixels.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    /// World point to viewport (0..1).
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    /// Screen pixels (z = depth) to a world point.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    /// Viewport point (z = depth) to a world point.
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    /// Ray from the near plane through a screen point in pixels.
    Ray ScreenPointToRay(const glm::vec2& screen) const;
    /// Ray from the near plane through a viewport point.
    Ray ViewportPointToRay(const glm::vec2& viewport) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    static void Describe(TypeBuilder<Camera>& t);

  private:
    friend class RenderService;
    glm::vec2 TargetPixels() const;

    std::shared_ptr<Texture> target_;
    int listIndex_ = -1;
};

}  // namespace engine
