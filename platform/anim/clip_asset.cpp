/*
 * Turns authored clip JSON into a ClipAsset, rejecting malformed input on the way. LoadClipAsset
 * hands ParseClipAsset to the JSON loader; that walks the top-level keys and passes tracks down
 * through ReadTrack, ReadKeys and ReadKey, and events to ReadEvent. One JsonLocation travels
 * through the calls, and a PathScope adds the key or index being read while it lives, so that an
 * error can name the item. Checks that need the whole object, such as events against the clip's
 * length, wait until the walk is over.
 */
#include "platform/anim/clip_asset.h"

#include "platform/anim/json_asset.h"
#include "platform/engine/load_error.h"
#include "platform/engine/log.h"
#include "platform/engine/paths.h"
#include "platform/engine/transform.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

using nlohmann::json;

float Number(const json& j, JsonLocation& at, const char* what) {
    if (!j.is_number()) at.Expected(what, j);
    const float v = j.get<float>();
    // Catches numbers that are valid JSON but too large for a float, such as 1e39.
    if (!std::isfinite(v)) at.Expected(what, j);
    return v;
}

KeyInterpolation ReadInterpolation(const json& track, JsonLocation& at) {
    auto it = track.find("interpolation");
    if (it == track.end()) return KeyInterpolation::Linear;
    PathScope scope(at, "interpolation");
    if (*it == "linear") return KeyInterpolation::Linear;
    if (*it == "step") return KeyInterpolation::Step;
    at.Expected("\"linear\" or \"step\"", *it);
}

// One key array [t, x, y, z] (or [t, x, y, z, w] for quaternions when allowed).
std::vector<float> ReadKey(const json& key, JsonLocation& at, bool rotation) {
    const char* shape =
        rotation ? "[time, x, y, z] (Euler degrees) or [time, x, y, z, w]" : "[time, x, y, z]";
    if (!key.is_array() || (key.size() != 4 && !(rotation && key.size() == 5)))
        at.Expected(shape, key);
    std::vector<float> v;
    for (size_t i = 0; i < key.size(); ++i) {
        PathScope scope(at, i);
        v.push_back(Number(key[i], at, "number"));
    }
    if (v[0] < 0) at.Fail("key times must not be negative");
    return v;
}

template <class K, class Make>
void ReadKeys(const json& track, const char* field, JsonLocation& at, std::vector<K>& out,
              Make make) {
    auto it = track.find(field);
    if (it == track.end()) return;
    PathScope scope(at, field);
    if (!it->is_array()) at.Expected("array of keys", *it);
    for (size_t i = 0; i < it->size(); ++i) {
        PathScope keyScope(at, i);
        // Only rotation keys may have five entries, and the key type tells ReadKey which case it
        // is in.
        const std::vector<float> v = ReadKey((*it)[i], at, std::is_same_v<K, QuatKey>);
        // Keys are not sorted here, so the file must have them in order. Equal times pass: 0, 0.5,
        // 0.5 is accepted and 0, 0.5, 0.4 is not.
        if (!out.empty() && v[0] < out.back().time) at.Fail("keys must be sorted by time");
        out.push_back(make(v));
    }
}

BoneTrack ReadTrack(const std::string& bone, const json& j, JsonLocation& at) {
    if (!j.is_object()) at.Expected("object with position, rotation or scale keys", j);
    // Without this check a misspelt key would be ignored, since the reads below treat an absent
    // field as having no keys.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        if (k != "position" && k != "rotation" && k != "scale" && k != "interpolation") {
            PathScope scope(at, k);
            at.Fail("unknown key (position, rotation, scale or interpolation)");
        }
    }
    BoneTrack track;
    track.bone = bone;
    const KeyInterpolation mode = ReadInterpolation(j, at);
    // The file has one interpolation per track, which sets all three channels.
    track.positionInterpolation = track.rotationInterpolation = track.scaleInterpolation = mode;
    auto vec = [](const std::vector<float>& v) { return Vec3Key{v[0], {v[1], v[2], v[3]}}; };
    ReadKeys(j, "position", at, track.position, vec);
    ReadKeys(j, "scale", at, track.scale, vec);
    ReadKeys(j, "rotation", at, track.rotation, [](const std::vector<float>& v) {
        // The file puts w last, while the glm::quat constructor takes it first. Normalising
        // restores the unit length that QuatKey promises when the authored values are rounded.
        const glm::quat q = v.size() == 5 ? glm::normalize(glm::quat(v[4], v[1], v[2], v[3]))
                                          : EulerToQuat({v[1], v[2], v[3]});
        return QuatKey{v[0], q};
    });
    // Neighbouring keys on the short way round, so that blending never spins a bone.
    for (size_t i = 1; i < track.rotation.size(); ++i) {
        // A quaternion and its negative are the same rotation, but a blend between opposite signs
        // takes the long way. No turn has w = 1 and a turn of 350 degrees has w = cos 175 =
        // -0.996, so the second is negated and the blend covers 10 degrees, not 350. Going forward
        // matters, as each key is compared with its already corrected neighbour.
        if (glm::dot(track.rotation[i - 1].value, track.rotation[i].value) < 0)
            track.rotation[i].value = -track.rotation[i].value;
    }
    return track;
}

AnimationEvent ReadEvent(const json& j, JsonLocation& at) {
    if (!j.is_object()) at.Expected("event object {time, method[, int|float|string]}", j);
    AnimationEvent e;
    int args = 0;
    for (auto it = j.begin(); it != j.end(); ++it) {
        PathScope scope(at, it.key());
        const std::string& k = it.key();
        if (k == "time") {
            e.time = Number(*it, at, "number (seconds)");
            if (e.time < 0) at.Fail("event times must not be negative");
        } else if (k == "method") {
            if (!it->is_string() || it->get<std::string>().empty())
                at.Expected("method name (string)", *it);
            e.method = it->get<std::string>();
        } else if (k == "int") {
            if (!it->is_number_integer()) at.Expected("integer", *it);
            e.intArg = it->get<int>(), e.argKind = ArgKind::Int, ++args;
        } else if (k == "float") {
            e.floatArg = Number(*it, at, "number"), e.argKind = ArgKind::Float, ++args;
        } else if (k == "string") {
            if (!it->is_string()) at.Expected("string", *it);
            e.stringArg = it->get<std::string>(), e.argKind = ArgKind::String, ++args;
        } else {
            at.Fail("unknown key (time, method, int, float or string)");
        }
    }
    if (e.method.empty()) at.Fail("an event needs a method");
    // The argument kinds have their own fields but share argKind, so a second one would silently
    // replace the first.
    if (args > 1) at.Fail("an event takes at most one argument");
    e.hash = HashName(e.method);
    return e;
}

}  // namespace

MessageArg AnimationEvent::Arg() const {
    switch (argKind) {
        case ArgKind::Int:
            return MessageArg(intArg);
        case ArgKind::Float:
            return MessageArg(floatArg);
        case ArgKind::String:
            return MessageArg(std::string_view(stringArg));
        // An event authored without an argument keeps ArgKind::None and ends here.
        default:
            return MessageArg();
    }
}

std::shared_ptr<ClipAsset> ParseClipAsset(const json& j, const std::string& name,
                                          const std::string& file) {
    JsonLocation at(file);
    if (!j.is_object()) at.Expected("clip object", j);
    auto asset = std::make_shared<ClipAsset>();
    asset->name = name;
    asset->file = file;
    asset->clip.name = name;
    float lastKey = 0;
    bool hasLength = false;
    for (auto it = j.begin(); it != j.end(); ++it) {
        PathScope scope(at, it.key());
        const std::string& k = it.key();
        if (k == "length") {
            asset->clip.length = Number(*it, at, "number (seconds)");
            if (asset->clip.length <= 0) at.Fail("the length must be above 0");
            hasLength = true;
        } else if (k == "loop") {
            if (!it->is_boolean()) at.Expected("bool", *it);
            asset->clip.loop = it->get<bool>();
        } else if (k == "rootBone") {
            if (!it->is_string()) at.Expected("bone name (string)", *it);
            asset->rootBone = it->get<std::string>();
        } else if (k == "relativePositions") {
            if (!it->is_boolean()) at.Expected("bool", *it);
            asset->relativePositions = it->get<bool>();
        } else if (k == "tracks") {
            if (!it->is_object()) at.Expected("object of tracks by bone name", *it);
            for (auto t = it->begin(); t != it->end(); ++t) {
                PathScope trackScope(at, t.key());
                BoneTrack track = ReadTrack(t.key(), *t, at);
                for (const auto& key : track.position) lastKey = std::max(lastKey, key.time);
                for (const auto& key : track.rotation) lastKey = std::max(lastKey, key.time);
                for (const auto& key : track.scale) lastKey = std::max(lastKey, key.time);
                asset->clip.tracks.push_back(std::move(track));
            }
        } else if (k == "events") {
            if (!it->is_array()) at.Expected("array of events", *it);
            for (size_t i = 0; i < it->size(); ++i) {
                PathScope eventScope(at, i);
                asset->events.push_back(ReadEvent((*it)[i], at));
            }
        } else {
            at.Fail("unknown key (length, loop, rootBone, relativePositions, tracks or events)");
        }
    }
    // An authored length wins even over later keys. Without one, keys at 0 and 0.5 give 0.5 s,
    // while a lone key at 0 gives 0 and fails the next check.
    if (!hasLength) asset->clip.length = lastKey;
    // CollectEvents divides event times by this length, so 0 must not get through.
    if (asset->clip.length <= 0) at.Fail("a clip needs a length above 0 (or keys after 0)");
    // By default nlohmann::json iterates object keys in alphabetical order, so events are read
    // before length and tracks, and their times can only be checked here. The small margin
    // forgives rounding.
    for (size_t i = 0; i < asset->events.size(); ++i) {
        if (asset->events[i].time > asset->clip.length + 1e-4f) {
            // The scopes of the walk have ended, so the path to the event is built again.
            PathScope s1(at, "events"), s2(at, i);
            at.Fail("the event lies after the clip's end");
        }
    }
    // A stable sort keeps events with the same time in the order they were written, and
    // CollectEvents queues them in that order within a pass.
    std::stable_sort(
        asset->events.begin(), asset->events.end(),
        [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    return asset;
}

std::shared_ptr<ClipAsset> LoadClipAsset(const std::string& name) {
    // The callback receives only the JSON and the file, so the lambda borrows `name` to pass it
    // on.
    return LoadJsonAsset<ClipAsset>(
        "clip", name, "anim/clips/" + name + ".json",
        [&](const json& j, const std::string& file) { return ParseClipAsset(j, name, file); });
}

}  // namespace engine
