#pragma once
// A clip as animators play it: the keyframes, the animation events beside them and the bone
// that carries root motion. Authored as assets/anim/clips/NAME.json:
//
//   { "length": 1.0, "loop": true, "rootBone": "Hips", "relativePositions": true,
//     "tracks": { "Hips": { "position": [[0, 0, 1, 0], [0.5, 0, 0.95, 0]],
//                           "rotation": [[0, 0, 0, 0]], "interpolation": "linear" } },
//     "events": [ { "time": 0.3, "method": "OnFit", "int": 1 } ] }
//
// Position and scale keys are [time, x, y, z]; rotation keys are [time, x, y, z] in Euler
// degrees (applied Z, then X, then Y) or [time, x, y, z, w] as a quaternion. With
// "relativePositions" the position keys are offsets from each bone's rest position, so one
// clip fits rigs of every height.

#include "platform/anim/clip.h"
#include "platform/engine/message.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// A call of a method by name on the animator object's components when the clip passes `time`.
struct AnimationEvent {
    float time = 0;      ///< Seconds from the clip's start.
    std::string method;  ///< The method called.
    uint64_t hash = 0;   ///< HashName(method).
    ArgKind argKind = ArgKind::None;
    int intArg = 0;
    float floatArg = 0;
    std::string stringArg;

    /// The argument as a message argument (the string stays owned by the event).
    MessageArg Arg() const;
};

/// A clip with its events and root bone, as loaded from its file.
struct ClipAsset {
    std::string name;                    ///< Asset name ("Hulk/Walk").
    std::string file;                    ///< Where it came from, for messages.
    AnimationClip clip;                  ///< The keyframes.
    std::vector<AnimationEvent> events;  ///< Sorted by time.
    std::string rootBone = "Hips";       ///< The bone whose ground motion is root motion.
    bool relativePositions = false;      ///< Position keys are offsets from the rest pose.
    mutable bool bonesReported = false;  ///< A missing bone of some rig was logged already.
};

/// Reads a clip from its JSON; throws LoadError naming `file` and the item.
std::shared_ptr<ClipAsset> ParseClipAsset(const nlohmann::json& json, const std::string& name,
                                          const std::string& file);
/// Loads assets/anim/clips/NAME.json; null (and one logged line) when it cannot.
std::shared_ptr<ClipAsset> LoadClipAsset(const std::string& name);

}  // namespace engine
