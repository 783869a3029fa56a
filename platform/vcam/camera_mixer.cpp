#include "platform/vcam/camera_mixer.h"

#include <algorithm>

namespace engine {

float CameraMixer::Weight() const {
    if (duration_ <= 0) return 1.0f;
    return EaseValue(ease_, std::clamp(elapsed_ / duration_, 0.0f, 1.0f));
}

void CameraMixer::Switch(VirtualCameraBase* next, const CameraBlendDefinition& blend) {
    // A blend interrupted half way starts from what it showed; otherwise from the camera
    // that was live, which keeps moving while it fades out.
    from_ = duration_ > 0 ? nullptr : live_.Get();
    fromSnapshot_ = output_;
    live_ = next;
    elapsed_ = 0;
    duration_ = hasOutput_ && blend.time > 0 ? blend.time : 0.0f;
    ease_ = blend.ease;
    Advance(0);
}

void CameraMixer::Advance(float dt) {
    VirtualCameraBase* live = live_.Get();
    if (duration_ > 0) {
        elapsed_ += std::max(0.0f, dt);
        if (elapsed_ + 1e-6f >= duration_) duration_ = 0;
    }
    if (!live) return;
    if (duration_ > 0) {
        const VirtualCameraBase* from = from_.Get();
        output_ = BlendStates(from ? from->State() : fromSnapshot_, live->State(), Weight());
    } else {
        output_ = live->State();
    }
    hasOutput_ = true;
}

}  // namespace engine
