/*
 * Tests a box against cameras, the cheap layer mask before the frustum, and packs the answers into
 * a bit mask.
 */
#include "platform/render/visibility.h"

namespace engine {

bool CameraSees(const CullingCamera& camera, const Aabb& worldBounds, int layer) {
    // Layers wrap at 32 to keep the shift defined: layer 33 tests bit 1.
    return (camera.cullingMask & (1u << (uint32_t(layer) & 31u))) &&
           camera.frustum.Test(worldBounds) != FrustumResult::Outside;
}

uint32_t VisibleCameraMask(const Aabb& worldBounds, int layer,
                           const std::vector<CullingCamera>& cameras) {
    uint32_t mask = 0;
    const size_t count = cameras.size() < 32 ? cameras.size() : 32;
    for (size_t i = 0; i < count; ++i)
        if (CameraSees(cameras[i], worldBounds, layer)) mask |= 1u << i;
    return mask;
}

}  // namespace engine
