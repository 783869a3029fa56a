#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/camera_math.hpp"

namespace engine {

/// What the visibility test needs of one camera.
struct CullingCamera {
    Frustum frustum;             ///< World-space clip planes.
    uint32_t cullingMask = ~0u;  ///< Layers the camera draws (bit n = layer n).
};

/// True when the camera draws `layer` and a box there is at least partly inside its frustum.
bool CameraSees(const CullingCamera& camera, const Aabb& worldBounds, int layer);
/// Bit i set when camera i sees a box on `layer` (at most the first 32 cameras count); the
/// same numbers with or without a GPU.
uint32_t VisibleCameraMask(const Aabb& worldBounds, int layer,
                           const std::vector<CullingCamera>& cameras);

}  // namespace engine
