#pragma once

#include "platform/vcam/virtual_camera_base.h"

namespace engine {

/// Where a virtual camera's follow offset is measured.
enum class FollowSpace : std::uint8_t {
    World,   ///< the offset is a world vector from the target
    Target,  ///< the offset turns with the target
};
void DescribeEnum(EnumBuilder<FollowSpace>& e);

/// A camera the brain can show: it stands at an offset from its follow target and turns
/// towards its look-at target (each optional: without one it keeps its own position or
/// rotation), damping both. It moves its own transform, so it can be seen and parented.
class VirtualCamera : public VirtualCameraBase {
  public:
    Handle<SceneObject> follow;                     ///< the object to stand by
    Handle<SceneObject> lookAt;                     ///< the object to look at
    glm::vec3 followOffset{0.0f, 2.0f, -6.0f};      ///< from the follow target
    FollowSpace followSpace = FollowSpace::Target;  ///< how the offset turns
    glm::vec3 lookAtOffset{0.0f};                   ///< added to the look-at target's position
    float positionDamping = 0.3f;                   ///< seconds to close 99% of a move (0: none)
    float rotationDamping = 0.1f;                   ///< seconds to close 99% of a turn (0: none)
    float fieldOfView = 60.0f;                      ///< vertical, degrees (1..179)

    void UpdateCamera(float dt) override;
    void Awake() override;
    static void Describe(TypeBuilder<VirtualCamera>& t);
};

}  // namespace engine
