#include "platform/audio/spatial_audio.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace engine {

void DescribeEnum(EnumBuilder<AudioRolloff>& e) {
    e.Name("AudioRolloff")
        .Value("Inverse", AudioRolloff::Inverse)
        .Value("Linear", AudioRolloff::Linear);
}

float RolloffGain(AudioRolloff rolloff, float minDistance, float maxDistance, float distance) {
    const float near = std::max(minDistance, 0.01f);
    const float far = std::max(maxDistance, near);
    if (!(distance > near)) return 1.0f;  // a NaN distance counts as close, not as silent
    if (distance >= far) return 0.0f;
    if (rolloff == AudioRolloff::Linear) return (far - distance) / (far - near);
    // near/d runs from 1 to near/far; taking its floor away makes the end silent, not a step.
    const float floor = near / far;
    return (near / distance - floor) / (1.0f - floor);
}

SpatialMix Spatialize(const SpatialSettings& settings, const glm::vec3& listener,
                      const glm::vec3& listenerRight, const glm::vec3& source) {
    const float blend =
        std::isfinite(settings.blend) ? std::clamp(settings.blend, 0.0f, 1.0f) : 0.0f;
    if (blend <= 0) return {};
    const glm::vec3 offset = source - listener;
    const float distance = glm::length(offset);
    const float gain =
        RolloffGain(settings.rolloff, settings.minDistance, settings.maxDistance, distance);
    // A sound on the listener's head (or at a broken position) sits in the middle.
    const float side = distance > 1e-4f && std::isfinite(distance)
                           ? std::clamp(glm::dot(offset, listenerRight) / distance, -1.0f, 1.0f)
                           : 0.0f;
    return {1.0f + (gain - 1.0f) * blend, side * blend};
}

}  // namespace engine
