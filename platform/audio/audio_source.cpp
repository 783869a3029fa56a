/*
 * Turns a scene object into a sound emitter by passing each request to its world's AudioService,
 * which holds the voices. The component keeps just the settings, and the service reads volume and
 * position back from it while its sounds play. Since those voices point at this object, both
 * disabling and destroying it stop them.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/audio/audio_service.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/world.h"

namespace engine {

void AudioSource::Play() {
    // A missing clip arrives as null, which Start ignores, so what is already sounding goes on.
    AudioService::Of(GetWorld()).Start(*this, clip.Get(), false, 1.0f);
}

void AudioSource::Stop() {
    // Without a service nothing ever played (and a world shutting down makes none).
    if (AudioService* audio = GetWorld().GetService<AudioService>()) audio->StopAll(*this);
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
    AudioService::Of(GetWorld()).Start(*this, oneShot, true, volumeScale);
}

void AudioSource::PlayOneShot(const AssetRef<AudioClip>& oneShot, float volumeScale) {
    PlayOneShot(oneShot.Get(), volumeScale);
}

bool AudioSource::IsPlaying() const {
    // Looks the service up without creating it, so a mere question has no side effect.
    const AudioService* audio = GetWorld().GetService<AudioService>();
    return audio && audio->IsPlaying(*this);
}

float AudioSource::EffectiveVolume() const {
    // Non-finite values are caught first, as clamp would return a NaN unchanged.
    return std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
}

void AudioSource::Awake() {
    // The loader has said what is wrong with the recipe; a broken start-up stops here.
    if (!clip.Empty() && !clip.Get())
        GetWorld().NoteContentError(fmt::format("{}: AudioSource: sound \"{}\" cannot be loaded",
                                                Object().Name(), clip.Name()));
    // Distances matter to positional sounds alone, so 2D sources skip the check. Equal distances,
    // say 50 and 50, are reported too.
    if (spatialBlend > 0 && maxDistance <= minDistance)
        GetWorld().ReportContent(
            fmt::format("{}: AudioSource: maxDistance {} must be beyond minDistance {}",
                        Object().Name(), maxDistance, minDistance),
            true);
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    // Harmless after OnDisable, since StopAll then finds no voices left.
    Stop();
}

void AudioSource::Describe(TypeBuilder<AudioSource>& t) {
    // The volume and pitch ranges match the clamps in EffectiveVolume and AudioService::Start, so
    // change them together.
    t.Name("AudioSource")
        .Field("clip", &AudioSource::clip)
        .Field("loop", &AudioSource::loop)
        .Field("volume", &AudioSource::volume)
        .Range(0, 1)
        .Field("pitch", &AudioSource::pitch)
        .Range(0.1, 4)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("crossfade", &AudioSource::crossfade)
        .Range(0, 60)
        .Field("spatialBlend", &AudioSource::spatialBlend)
        .Range(0, 1)
        .Field("minDistance", &AudioSource::minDistance)
        .Range(0.01, 10000)
        .Field("maxDistance", &AudioSource::maxDistance)
        .Range(0.01, 10000)
        .Field("rolloff", &AudioSource::rolloff)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop);
}

}  // namespace engine
