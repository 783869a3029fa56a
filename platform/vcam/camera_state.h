#pragma once

#include "platform/engine/math.h"
#include "platform/engine/type_builder.h"
#include "platform/tween/ease.h"

namespace engine {

/// What a virtual camera shows: where it stands, where it looks and its lens.
struct CameraState {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fieldOfView = 60.0f;  ///< vertical, degrees
};

/// The state a blend shows at `weight` (0: all `from`, 1: all `to`).
CameraState BlendStates(const CameraState& from, const CameraState& to, float weight);

/// The fraction of a gap that damping closes in `dt` seconds: `damping` is the time to close
/// 99% of it (0: all at once).
float DampFactor(float damping, float dt);

/// How a change of live camera is blended.
struct CameraBlendDefinition {
    Ease ease = Ease::OutQuad;  ///< shape of the blend
    float time = 1.0f;          ///< seconds; 0 cuts at once

    static void Describe(TypeBuilder<CameraBlendDefinition>& t);
};

/// A blend for one pair of cameras by object name ("*" stands for any camera).
struct CustomCameraBlend {
    std::string from = "*";
    std::string to = "*";
    CameraBlendDefinition blend;

    static void Describe(TypeBuilder<CustomCameraBlend>& t);
};

/// The blend of the first entry matching `from` → `to` (names of the cameras' objects), else
/// the fallback.
const CameraBlendDefinition& FindBlend(const std::vector<CustomCameraBlend>& blends,
                                       std::string_view from, std::string_view to,
                                       const CameraBlendDefinition& fallback);

}  // namespace engine
