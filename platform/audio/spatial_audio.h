#pragma once
// How far away and to which side a positional sound is: its gain and stereo pan for a
// listener, from the source's blend, distances and rolloff.

#include <glm/vec3.hpp>

#include "platform/engine/type_builder.h"

namespace engine {

/// How a positional sound fades between its min and max distance. Both give full volume up to
/// minDistance and silence from maxDistance on. Inverse follows the 1/distance fall-off of a
/// real sound (loud close by, a long quiet tail), shifted so that it reaches 0 at maxDistance;
/// Linear falls evenly from 1 to 0.
enum class AudioRolloff { Inverse, Linear };
void DescribeEnum(EnumBuilder<AudioRolloff>& e);

/// The positional settings of one source.
struct SpatialSettings {
    float blend = 0;  ///< 0 = 2D, 1 = fully positional
    float minDistance = 1;
    float maxDistance = 50;
    AudioRolloff rolloff = AudioRolloff::Inverse;
};

/// What a voice sounds like to the listener.
struct SpatialMix {
    float gain = 1;  ///< 0..1, applied to the voice's volume
    float pan = 0;   ///< -1 (left) .. 1 (right)
};

/// The distance gain alone: 1 up to minDistance, 0 from maxDistance on.
float RolloffGain(AudioRolloff rolloff, float minDistance, float maxDistance, float distance);

/// Gain and pan of a source at `source` heard by a listener at `listener` whose right is
/// `listenerRight` (a unit vector); a blend of 0 gives (1, 0) wherever the source is.
SpatialMix Spatialize(const SpatialSettings& settings, const glm::vec3& listener,
                      const glm::vec3& listenerRight, const glm::vec3& source);

}  // namespace engine
