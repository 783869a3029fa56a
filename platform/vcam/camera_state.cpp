/*
 * Supplies the arithmetic and lookups behind camera blends: mixing two states, turning a damping
 * time into one frame's fraction, and finding the blend for a pair of cameras.
 */
#include "platform/vcam/camera_state.h"

#include <algorithm>
#include <cmath>

namespace engine {

CameraState BlendStates(const CameraState& from, const CameraState& to, float weight) {
    const float w = std::clamp(weight, 0.0f, 1.0f);
    return {glm::mix(from.position, to.position, w), glm::slerp(from.rotation, to.rotation, w),
            from.fieldOfView + (to.fieldOfView - from.fieldOfView) * w};
}

// The remaining gap shrinks by the same ratio over equal time, however that time is cut into
// frames: with damping 0.3, 0.15 s leaves 0.01^0.5 = 0.1 of the gap, so 0.9 is returned, and a
// second 0.15 s leaves 0.01.
float DampFactor(float damping, float dt) {
    if (!(damping > 0)) return 1.0f;
    if (!(dt > 0)) return 0.0f;
    return 1.0f - std::pow(0.01f, dt / damping);
}

void CameraBlendDefinition::Describe(TypeBuilder<CameraBlendDefinition>& t) {
    t.Name("CameraBlendDefinition")
        .Field("ease", &CameraBlendDefinition::ease)
        .Field("time", &CameraBlendDefinition::time)
        .Range(0, 60);
}

void CustomCameraBlend::Describe(TypeBuilder<CustomCameraBlend>& t) {
    t.Name("CustomCameraBlend")
        .Field("from", &CustomCameraBlend::from)
        .Field("to", &CustomCameraBlend::to)
        .Field("blend", &CustomCameraBlend::blend);
}

const CameraBlendDefinition& FindBlend(const std::vector<CustomCameraBlend>& blends,
                                       std::string_view from, std::string_view to,
                                       const CameraBlendDefinition& fallback) {
    // Order decides: an entry with * for both names hides all entries after it.
    for (const CustomCameraBlend& b : blends) {
        if ((b.from == "*" || b.from == from) && (b.to == "*" || b.to == to)) return b.blend;
    }
    return fallback;
}

}  // namespace engine
