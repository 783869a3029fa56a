// A frame of 100 animated characters (time per character: the frame time / 100): 22 bones each, a
// base layer cross-fading between idle and run and an upper-body layer punching on a trigger, with
// footstep and hit events.
#include "platform/anim/animator.h"
#include "platform/anim/controller.h"
#include "platform/anim/human_bone.h"
#include "platform/anim/stick_rig.h"
#include "platform/engine/engine.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cmath>

namespace {

constexpr int kCharacters = 100;
constexpr float kFrame = 1.0f / 60.0f;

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
std::shared_ptr<const engine::ClipAsset> MakeClip(const std::string& name, float length, bool loop,
                                                  float amount, bool hits) {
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

std::shared_ptr<const engine::ClipAsset> BenchClip(const std::string& name) {
    static const auto idle = MakeClip("Idle", 2.0f, true, 4, false);
    static const auto run = MakeClip("Run", 0.7f, true, 30, false);
    static const auto punch = MakeClip("Punch", 0.6f, false, 50, true);
    return name == "Idle" ? idle : name == "Run" ? run : punch;
}

std::shared_ptr<engine::AnimatorController> BenchController() {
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

void BM_AnimateHundredCharacters(benchmark::State& state) {
    engine::World world;
    const std::shared_ptr<engine::AnimatorController> controller = BenchController();
    std::vector<engine::Animator*> animators;
    for (int i = 0; i < kCharacters; ++i) {
        engine::SceneObject* c = engine::BuildStickRig(world, "Character");
        c->Transform().SetPosition({float(i % 10) * 2, 0, float(i / 10) * 2});
        c->AddComponent<Listener>();
        auto* a = c->AddComponent<engine::Animator>();
        a->SetController(controller);
        animators.push_back(a);
    }
    world.Step(kFrame);
    long frame = 0;
    for (auto _ : state) {
        // Each character changes gait every 40 frames and punches every 50, out of step with
        // the others, so cross-fades and events run all the time.
        for (int i = 0; i < kCharacters; ++i) {
            if ((frame + i) % 40 == 0)
                animators[size_t(i)]->SetFloat("Speed", ((frame + i) / 40) % 2);
            if ((frame + 3 * i) % 50 == 0) animators[size_t(i)]->SetTrigger("Punch");
        }
        world.Step(kFrame);
        ++frame;
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCharacters);
}
BENCHMARK(BM_AnimateHundredCharacters)->Unit(benchmark::kMicrosecond);

}  // namespace
