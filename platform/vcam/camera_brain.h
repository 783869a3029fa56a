#pragma once

#include <vector>

#include "platform/vcam/camera_mixer.h"

namespace engine {

class Camera;

/// Sits on the rendered camera and shows the live virtual camera: the enabled one of highest
/// priority (the latest enabled on a tie). When that changes it blends position, rotation and
/// field of view from what was shown over the blend's time and ease. It runs after the game's
/// late updates and the cameras' (see kCameraBrainUpdateOrder).
class CameraBrain : public Component {
  public:
    CameraBlendDefinition defaultBlend;           ///< between any two cameras
    std::vector<CustomCameraBlend> customBlends;  ///< by camera object names, first match wins
    bool ignoreTimeScale = false;                 ///< blends on unscaled time (paused menus)

    /// The camera shown (or blended into), or null.
    VirtualCameraBase* ActiveCamera() const { return mixer_.Live(); }
    /// True while blending into the active camera.
    bool IsBlending() const { return mixer_.IsBlending(); }
    /// The active camera's share of the picture, 0..1 (1 when not blending).
    float BlendWeight() const { return mixer_.Weight(); }
    /// What is shown now.
    const CameraState& Output() const { return mixer_.Output(); }

    /// Picks the live camera, blends and moves the rendered camera.
    void LateUpdate() override;
    static void Describe(TypeBuilder<CameraBrain>& t);

  private:
    CameraMixer mixer_;
};

}  // namespace engine
