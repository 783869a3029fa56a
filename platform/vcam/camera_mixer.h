#pragma once
// The blending that the brain and a state-driven group share: it follows one live camera and,
// when the live camera changes, blends from what was shown to the new one over the blend's
// time and ease.

#include "platform/engine/handle.h"
#include "platform/vcam/virtual_camera_base.h"

namespace engine {

class CameraMixer {
  public:
    /// Follows `live` (null keeps the last output) after `dt` seconds; `blendTo` gives the
    /// blend from the camera shown before to the new live one when it changes.
    template <class BlendLookup>
    void Update(VirtualCameraBase* live, float dt, BlendLookup&& blendTo);

    /// The camera followed now (null before the first one).
    VirtualCameraBase* Live() const { return live_.Get(); }
    /// What is shown.
    const CameraState& Output() const { return output_; }
    /// True while blending into the live camera.
    bool IsBlending() const { return duration_ > 0; }
    /// The live camera's share of the output, 0..1 (1 when not blending).
    float Weight() const;

  private:
    void Switch(VirtualCameraBase* next, const CameraBlendDefinition& blend);
    void Advance(float dt);

    Handle<VirtualCameraBase> live_;
    Handle<VirtualCameraBase> from_;  // the camera blended from while it lives
    CameraState fromSnapshot_;        // what was shown when the blend began
    CameraState output_;
    bool hasOutput_ = false;
    float elapsed_ = 0;
    float duration_ = 0;  // 0: not blending
    Ease ease_ = Ease::Linear;
};

template <class BlendLookup>
void CameraMixer::Update(VirtualCameraBase* live, float dt, BlendLookup&& blendTo) {
    VirtualCameraBase* current = live_.Get();
    if (live && live != current) {
        Switch(live, hasOutput_ ? blendTo(current, *live) : CameraBlendDefinition{Ease::Linear, 0});
    } else {
        Advance(dt);
    }
}

}  // namespace engine
