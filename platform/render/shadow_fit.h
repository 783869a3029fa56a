#pragma once

#include <glm/glm.hpp>

#include "platform/render/bounds.h"
#include "platform/render/render_frame.h"

namespace engine {

/// The orthographic box a directional light's shadow map covers for one view.
struct ShadowVolume {
    glm::mat4 view{1.0f};        ///< World to light space (looks down -z along the light).
    glm::mat4 projection{1.0f};  ///< Light space to clip space.
    float radius = 0.0f;         ///< Half width of the box.
    float depth = 0.0f;          ///< Length of the box along the light.

    /// World to clip space of the shadow map.
    glm::mat4 ViewProjection() const { return projection * view; }
    /// True when a world-space box can cast a shadow into the volume.
    bool Touches(const Bounds& worldBounds) const;
};

/// Fits the shadow box around the part of the view up to the light's shadow distance, snapped
/// to whole shadow-map texels so shadows do not shimmer as the camera moves.
ShadowVolume FitShadowVolume(const ViewData& view, const DirectionalLightData& light, int mapSize);

}  // namespace engine
