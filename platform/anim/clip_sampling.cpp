/*
 * Finds the keys around a moment by binary search and mixes the pair, linearly for vectors and
 * along the arc for rotations. An empty track gives zero or the identity rotation.
 */
#include "platform/anim/clip_sampling.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// The index of the last key at or before `time` (keys are sorted); 0 before the first.
template <class K>
size_t KeyBefore(const std::vector<K>& keys, float time) {
    // upper_bound finds the first key later than `time`, so the key before it is wanted: with keys
    // at 0, 1 and 2, the times 1 and 1.5 both give index 1.
    auto it = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const K& k) { return t < k.time; });
    return it == keys.begin() ? 0 : size_t(it - keys.begin()) - 1;
}

template <class K>
float Fraction(const K& a, const K& b, float time) {
    const float span = b.time - a.time;
    // Two keys at the same time have a span of 0, which must not be divided by.
    return span > 0 ? std::clamp((time - a.time) / span, 0.0f, 1.0f) : 0.0f;
}

}  // namespace

glm::vec3 SampleVec3(const std::vector<Vec3Key>& keys, KeyInterpolation mode, float time) {
    if (keys.empty()) return glm::vec3(0.0f);
    const size_t i = KeyBefore(keys, time);
    // The last test catches times before the first key, for which KeyBefore also gives 0.
    if (i + 1 >= keys.size() || mode == KeyInterpolation::Step || time <= keys[i].time)
        return keys[i].value;
    return glm::mix(keys[i].value, keys[i + 1].value, Fraction(keys[i], keys[i + 1], time));
}

glm::quat SampleQuat(const std::vector<QuatKey>& keys, KeyInterpolation mode, float time) {
    if (keys.empty()) return glm::quat(1, 0, 0, 0);
    const size_t i = KeyBefore(keys, time);
    if (i + 1 >= keys.size() || mode == KeyInterpolation::Step || time <= keys[i].time)
        return keys[i].value;
    return glm::slerp(keys[i].value, keys[i + 1].value, Fraction(keys[i], keys[i + 1], time));
}

float YawOf(const glm::quat& rotation) {
    const glm::vec3 f = rotation * glm::vec3(0, 0, 1);
    return std::atan2(f.x, f.z);
}

}  // namespace engine
