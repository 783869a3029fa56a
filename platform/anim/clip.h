#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

/// How values between two keyframes are found.
enum class KeyInterpolation {
    Linear,  ///< Straight blend (slerp for rotations).
    Step,    ///< Holds the earlier key until the next one.
};

/// A keyframed vector (a bone's local position or scale).
struct Vec3Key {
    float time = 0.0f;      ///< Seconds from the clip's start.
    glm::vec3 value{0.0f};  ///< Value at that time.
};

/// A keyframed rotation (a bone's local rotation).
struct QuatKey {
    float time = 0.0f;                        ///< Seconds from the clip's start.
    glm::quat value{1.0f, 0.0f, 0.0f, 0.0f};  ///< Unit quaternion at that time.
};

/// The keyframes of one bone, looked up by the bone's name. A track without keys leaves that
/// part of the bone's local transform alone. Keys are sorted by time.
struct BoneTrack {
    std::string bone;               ///< Name of the scene object animated (the rig's bone name).
    std::vector<Vec3Key> position;  ///< Local position keys.
    KeyInterpolation positionInterpolation = KeyInterpolation::Linear;  ///< Between position keys.
    std::vector<QuatKey> rotation;                                      ///< Local rotation keys.
    KeyInterpolation rotationInterpolation = KeyInterpolation::Linear;  ///< Between rotation keys.
    std::vector<Vec3Key> scale;                                         ///< Local scale keys.
    KeyInterpolation scaleInterpolation = KeyInterpolation::Linear;     ///< Between scale keys.
};

/// A clip: per-bone keyframe tracks, from a glTF animation or authored keyframes. Plain data;
/// the animation service evaluates it.
struct AnimationClip {
    std::string name;               ///< Clip name ("Walk"), unique within its file.
    float length = 0.0f;            ///< Seconds; the time of the last key unless authored.
    bool loop = false;              ///< True when playback wraps to the start.
    std::vector<BoneTrack> tracks;  ///< One track per animated bone.

    /// The track of `bone`, or null when the clip leaves it alone.
    const BoneTrack* FindTrack(std::string_view bone) const {
        for (const BoneTrack& track : tracks)
            if (track.bone == bone) return &track;
        return nullptr;
    }
};

}  // namespace engine
