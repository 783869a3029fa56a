#pragma once
// The animation load that benchmarks put on a crowd: a controller with a base layer
// cross-fading between idle and run and an upper-body layer punching on a trigger, clips that
// move every humanoid bone, footstep and hit events, and the parameter changes that keep
// every character cross-fading and punching out of step with the others.
#include "platform/anim/animator.h"
#include "platform/anim/controller.h"
#include "platform/anim/human_bone.h"
#include "platform/engine/engine.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace bench {

/// Receives the bench clips' events.
class Listener : public engine::Component {
  public:
    int steps = 0, hits = 0;
    void Step() { ++steps; }
    void Hit(int) { ++hits; }
    static void Describe(engine::TypeBuilder<Listener>& t) {
        t.Method("Step", &Listener::Step).Method("Hit", &Listener::Hit);
    }
};

// Every humanoid bone swings through five keys; `amount` sets how far.
inline std::shared_ptr<const engine::ClipAsset> MakeClip(const std::string& name, float length,
                                                         bool loop, float amount, bool hits) {
    nlohmann::json tracks = nlohmann::json::object();
    for (int b = 0; b < engine::kHumanBoneCount; ++b) {
        nlohmann::json keys = nlohmann::json::array();
        for (int k = 0; k <= 4; ++k) {
            const float t = length * float(k) / 4;
            keys.push_back({t, amount * std::sin(float(k + b)), amount * 0.3f * float(k % 2), 0});
        }
        tracks[std::string(engine::HumanBoneName(static_cast<engine::HumanBone>(b)))] = {
            {"rotation", keys}};
    }
    tracks["Hips"]["position"] = {{0, 0, 1, 0}, {length / 2, 0, 0.95f, 0}, {length, 0, 1, 0}};
    nlohmann::json events = nlohmann::json::array();
    if (hits) {
        events.push_back({{"time", length * 0.4f}, {"method", "Hit"}, {"int", 1}});
    } else {
        events.push_back({{"time", length * 0.25f}, {"method", "Step"}});
        events.push_back({{"time", length * 0.75f}, {"method", "Step"}});
    }
    const nlohmann::json clip = {
        {"length", length}, {"loop", loop}, {"tracks", tracks}, {"events", events}};
    return engine::ParseClipAsset(clip, name, name);
}

inline std::shared_ptr<const engine::ClipAsset> BenchClip(const std::string& name) {
    static const auto idle = MakeClip("Idle", 2.0f, true, 4, false);
    static const auto run = MakeClip("Run", 0.7f, true, 30, false);
    static const auto punch = MakeClip("Punch", 0.6f, false, 50, true);
    return name == "Idle" ? idle : name == "Run" ? run : punch;
}

/// The two-layer controller on the bench clips.
inline std::shared_ptr<engine::AnimatorController> BenchController() {
    const nlohmann::json j = nlohmann::json::parse(R"({
      "parameters": [{"name": "Speed", "type": "float"}, {"name": "Punch", "type": "trigger"}],
      "layers": [
        {"name": "Base Layer", "states": [{"name": "Idle", "clip": "Idle"},
                                          {"name": "Run", "clip": "Run"}],
         "transitions": [
           {"from": "Idle", "to": "Run", "duration": 0.25,
            "conditions": [{"parameter": "Speed", "mode": "greater", "threshold": 0.5}]},
           {"from": "Run", "to": "Idle", "duration": 0.25,
            "conditions": [{"parameter": "Speed", "mode": "less", "threshold": 0.5}]}]},
        {"name": "Upper", "weight": 1, "mask": ["body", "head", "leftArm", "rightArm"],
         "states": [{"name": "Empty", "clip": "Idle"}, {"name": "Punch", "clip": "Punch"}],
         "transitions": [
           {"from": "Any State", "to": "Punch", "duration": 0.1,
            "conditions": [{"parameter": "Punch"}]},
           {"from": "Punch", "to": "Empty", "duration": 0.15, "exitTime": 0.9}]}]})");
    return engine::AnimatorController::Parse(j, "Bench", "bench", &BenchClip);
}

/// Each character changes gait every 40 frames and punches every 50, out of step with the others,
/// so cross-fades and events run all the time.
inline void DriveCrowd(const std::vector<engine::Animator*>& animators, long frame) {
    for (size_t i = 0; i < animators.size(); ++i) {
        const long k = long(i);
        if ((frame + k) % 40 == 0) animators[i]->SetFloat("Speed", float(((frame + k) / 40) % 2));
        if ((frame + 3 * k) % 50 == 0) animators[i]->SetTrigger("Punch");
    }
}

/// Puts the bench controller and an event listener on a character.
inline engine::Animator* AnimateWithBenchController(engine::SceneObject& character) {
    static const std::shared_ptr<engine::AnimatorController> controller = BenchController();
    character.AddComponent<Listener>();
    auto* a = character.AddComponent<engine::Animator>();
    a->SetController(controller);
    return a;
}

}  // namespace bench
