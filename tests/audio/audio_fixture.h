/*
 * Gives audio tests a world that knows the audio components, two synthesised clips of known
 * length, and sources that play them through the world's audio service. The clips are written
 * before a test body runs, so its sources can name them at once.
 */
#pragma once
// A stepped world with the audio components registered and short test clips on file.

#include "platform/audio/audio_service.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/register_audio_components.h"
#include "tests/engine/engine_fixture.h"

namespace audiotest {

class AudioTest : public enginetest::EngineTest {
  protected:
    AudioTest() {
        engine::RegisterAudioComponents(engine::Registry::Global());
        // 0.5 s and 0.1 s of tone.
        WriteAsset(
            "sounds/Long.json",
            R"({"layers": [{"freq": 330, "duration": 0.49, "envelope": {"release": 0.01}}]})");
        // The release follows the duration: 0.09 + 0.01 = 0.1 s.
        WriteAsset(
            "sounds/Short.json",
            R"({"layers": [{"freq": 880, "duration": 0.09, "envelope": {"release": 0.01}}]})");
        // Cached clips outlive a test; one loaded earlier under the same name would hide the files
        // just written.
        engine::Assets::ClearCache();
    }
    ~AudioTest() override { engine::Assets::ClearCache(); }

    engine::AudioService& Audio() { return engine::AudioService::Of(world()); }

    // Without a clip name the source suits tests that only call PlayOneShot().
    engine::AudioSource* MakeSource(const char* name, const char* clip = "", bool loop = false) {
        engine::SceneObject* object = world().CreateObject(name);
        auto* source = object->AddComponent<engine::AudioSource>();
        source->clip.SetName(clip);
        source->loop = loop;
        return source;
    }
};

}  // namespace audiotest
