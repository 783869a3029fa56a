#pragma once

#include <glm/glm.hpp>

#include "platform/render/camera_math.hpp"
#include "platform/render/render_frame.h"

namespace engine {

/// The orthographic box a directional light's shadow map covers for one view.
struct ShadowVolume {
    glm::mat4 viewProjection{1.0f};  ///< World to the shadow map's clip space.
    Frustum frustum;                 ///< The box's planes, to pick shadow casters.
};

/// Fits the shadow box around the part of the view up to the light's shadow distance, snapped
/// to whole shadow-map texels so shadows do not shimmer as the camera moves.
ShadowVolume FitShadowVolume(const ViewData& view, const DirectionalLightData& light, int mapSize);

}  // namespace engine
