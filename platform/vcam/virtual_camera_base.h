#pragma once

#include <cstdint>

#include "platform/vcam/camera_state.h"

namespace engine {

class StateDrivenCamera;

/// When the camera pass runs among the game's late updates: after the usual ones (order 0),
/// so cameras see where the game moved their targets; cameras, then groups, then brains.
inline constexpr int kCameraUpdateOrder = 100;
inline constexpr int kCameraGroupUpdateOrder = 101;
inline constexpr int kCameraBrainUpdateOrder = 102;

/// Anything the camera brain can make live: a virtual camera or a group of them. The live one
/// is the enabled camera of highest priority (the latest enabled on a tie); cameras inside a
/// state-driven group are picked by their group instead.
class VirtualCameraBase : public Component {
  public:
    int priority = 10;  ///< higher wins

    /// What the camera shows after its last update.
    const CameraState& State() const { return state_; }
    /// Moves the camera for this frame (the first update after enabling jumps, undamped).
    virtual void UpdateCamera(float dt) = 0;
    /// The group that picks this camera, or null when the brain does.
    StateDrivenCamera* Group() const { return group_; }
    /// Increases with every enable: the latest enabled wins a priority tie.
    uint64_t ActivationStamp() const { return activationStamp_; }
    /// The next update jumps to the target instead of damping towards it.
    void ForgetPreviousState() { previousValid_ = false; }
    /// Hands this camera to a group (null: to the brain); groups call it as they come and go.
    void SetGroup(StateDrivenCamera* group) { group_ = group; }

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    template <class D>
    static void Describe(TypeBuilder<D>& t) {
        t.Field("priority", &VirtualCameraBase::priority);
    }

  protected:
    CameraState state_;
    bool previousValid_ = false;

  private:
    StateDrivenCamera* group_ = nullptr;
    uint64_t activationStamp_ = 0;
};

}  // namespace engine
