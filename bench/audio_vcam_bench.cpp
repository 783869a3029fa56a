// Sound synthesis at load, the audio service's frame with many voices, and a camera frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_service.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/sound_assets.h"
#include "platform/engine/paths.h"
#include "platform/engine/world.h"
#include "platform/vcam/camera_brain.h"
#include "platform/vcam/state_driven_camera.h"

namespace {

// Every shipped recipe read, checked and synthesised, as the game does at start-up.
void BM_SynthesizeEverySound(benchmark::State& state) {
    engine::SetAssetRoot(HEROCITY_ASSET_DIR);
    std::vector<std::string> names;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(HEROCITY_ASSET_DIR) + "/sounds"))
        names.push_back("Sounds/" + entry.path().stem().string());
    double seconds = 0;
    for (auto _ : state) {
        seconds = 0;
        for (const std::string& name : names) {
            auto clip = engine::LoadSoundClip(name);
            seconds += clip ? clip->Length() : 0;
            benchmark::DoNotOptimize(clip);
        }
    }
    state.counters["sounds"] = double(names.size());
    state.counters["audio_s"] = seconds;
}
BENCHMARK(BM_SynthesizeEverySound)->Unit(benchmark::kMillisecond);

// One frame of the audio service with voices fading, ending and starting (no device).
void BM_AudioFrameWithVoices(benchmark::State& state) {
    engine::World world;
    const auto clip = std::make_shared<engine::AudioClip>(
        "tone", std::vector<float>(engine::AudioClip::kSampleRate / 2, 0.5f), false);
    std::vector<engine::AudioSource*> sources;
    for (int i = 0; i < state.range(0); ++i) {
        auto* s = world.CreateObject("source")->AddComponent<engine::AudioSource>();
        s->volume = 0.5f;
        sources.push_back(s);
    }
    engine::AudioService& audio = engine::AudioService::Of(world);
    int frame = 0;
    for (auto _ : state) {
        // Every source restarts its one-shot every 30 frames: a busy fight.
        for (size_t i = size_t(frame % 30); i < sources.size(); i += 30)
            sources[i]->PlayOneShot(clip);
        world.GetClock().unscaledTime += 1.0 / 60.0;
        world.GetClock().unscaledDeltaTime = 1.0f / 60.0f;
        audio.Update();
        ++frame;
    }
    state.counters["voices"] = double(audio.VoiceCount());
}
BENCHMARK(BM_AudioFrameWithVoices)->Arg(64)->Unit(benchmark::kMicrosecond);

// One frame of the audio service with the city's traffic: engine loops heard from a moving
// listener, each voice given its gain and pan (no device).
void BM_AudioFramePositional(benchmark::State& state) {
    engine::SetAssetRoot(HEROCITY_ASSET_DIR);
    engine::InstallSoundLoader();
    engine::World world;
    engine::SceneObject* ears = world.CreateObject("Main Camera");
    ears->AddComponent<engine::AudioListener>();
    std::vector<engine::SceneObject*> cars;
    for (int i = 0; i < state.range(0); ++i) {
        engine::SceneObject* car = world.CreateObject("Car");
        // Under a parent, as engine sounds are, so world positions are composed.
        engine::SceneObject* sound = world.CreateObject("EngineSound");
        sound->Transform().SetParent(&car->Transform());
        sound->Transform().SetLocalPosition({0, 0.5f, 1.5f});
        auto* s = sound->AddComponent<engine::AudioSource>();
        s->clip.SetName("Sounds/Engine_Car");
        s->volume = 0.04f;
        s->loop = true;
        s->spatialBlend = 1;
        s->minDistance = 6;
        s->maxDistance = 35;
        car->Transform().SetPosition({float(i % 8) * 12.0f, 0, float(i / 8) * 12.0f});
        s->Play();
        cars.push_back(car);
    }
    engine::AudioService& audio = engine::AudioService::Of(world);
    float t = 0;
    for (auto _ : state) {
        t += 1.0f / 60.0f;
        ears->Transform().SetPosition({t, 3, t});
        for (engine::SceneObject* car : cars) car->Transform().Translate({0.1f, 0, 0});
        world.GetClock().unscaledTime += 1.0 / 60.0;
        world.GetClock().unscaledDeltaTime = 1.0f / 60.0f;
        audio.Update();
    }
    state.counters["voices"] = double(audio.VoiceCount());
    if (audio.VoiceCount() != cars.size()) state.SkipWithError("the engine loops did not start");
}
BENCHMARK(BM_AudioFramePositional)->Arg(40)->Unit(benchmark::kMicrosecond);

// A frame whose only work is the camera pass: followers, a state-driven group and the brain.
void BM_CameraFrame(benchmark::State& state) {
    engine::World world;
    engine::SceneObject* hero = world.CreateObject("Hero");
    engine::SceneObject* groupObject = world.CreateObject("VistacamGroup");
    groupObject->AddComponent<engine::StateDrivenCamera>();
    for (int i = 0; i < 8; ++i) {
        engine::SceneObject* o = world.CreateObject("Cam" + std::to_string(i));
        if (i < 2) o->Transform().SetParent(&groupObject->Transform());
        auto* cam = o->AddComponent<engine::VirtualCamera>();
        cam->follow = hero;
        cam->lookAt = hero;
        cam->priority = i;
    }
    world.CreateObject("Main Camera")->AddComponent<engine::CameraBrain>();
    float x = 0;
    for (auto _ : state) {
        hero->Transform().SetPosition({x += 0.1f, 0, 0});
        world.Step(1.0f / 60.0f);
    }
}
BENCHMARK(BM_CameraFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
