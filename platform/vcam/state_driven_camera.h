#pragma once

#include <string>
#include <vector>

#include "platform/engine/handle.h"
#include "platform/vcam/animator_state_source.h"
#include "platform/vcam/camera_mixer.h"
#include "platform/vcam/virtual_camera.h"

namespace engine {

/// Which child camera goes live while the animator is in a state.
struct StateCameraInstruction {
    std::string state;             ///< the animator state's name
    Handle<VirtualCamera> camera;  ///< a camera below the group
    float activateAfter = 0.0f;    ///< seconds the state must hold before the switch

    static void Describe(TypeBuilder<StateCameraInstruction>& t);
};

/// A group of virtual cameras below it, of which one is live: the one that an instruction
/// names for the current state of the animator it is pointed at; with no animator, or a
/// state no instruction names, the default camera (else the child of highest priority). The
/// brain sees the group as one camera showing its live child, blended when it changes.
class StateDrivenCamera : public VirtualCameraBase {
  public:
    std::vector<StateCameraInstruction> instructions;  ///< first match wins
    Handle<VirtualCamera> defaultCamera;               ///< live when no instruction matches
    int layer = 0;                                     ///< the animator layer read
    CameraBlendDefinition defaultBlend;                ///< between children
    std::vector<CustomCameraBlend> customBlends;       ///< by child names

    /// Points the group at an animator component (one that is an AnimatorStateSource); null
    /// or another component clears it. A component that is no animator is reported.
    void SetAnimatedTarget(Component* animator);
    /// The animator pointed at, or null.
    Component* AnimatedTarget() const { return animatedTarget_.Get(); }
    /// The child camera live now (null when the group has none).
    VirtualCameraBase* LiveChild() const { return mixer_.Live(); }
    /// The live child's share of the output while the group blends (1 otherwise).
    float BlendWeight() const { return mixer_.Weight(); }

    void UpdateCamera(float dt) override;
    void OnEnable() override;
    void OnDisable() override;
    static void Describe(TypeBuilder<StateDrivenCamera>& t);

  private:
    VirtualCameraBase* PickChild(float dt);

    Handle<Component> animatedTarget_;
    const AnimatorStateSource* animator_ = nullptr;  // valid while animatedTarget_ is
    const StateCameraInstruction* pending_ = nullptr;
    float pendingFor_ = 0;
    CameraMixer mixer_;
    std::vector<VirtualCameraBase*> childScratch_;
};

}  // namespace engine
