#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/audio/spatial_audio.h"
#include "platform/engine/assets.h"
#include "platform/engine/type_builder.h"

namespace engine {

/// A sound emitter on a scene object: its own clip (looping or not, started with Play) and
/// any number of overlapping one-shots. Volume and pitch apply to both; a crossfade makes
/// Play fade the clip before out while the new one fades in (the music channel). Disabling or
/// destroying the source ends its sounds. With a spatialBlend above 0 its sounds are heard from
/// where its object is: quieter with distance (see AudioRolloff) and panned to the side the
/// listener hears them from.
class AudioSource : public Component {
  public:
    AssetRef<AudioClip> clip;   ///< the source's own clip
    bool loop = false;          ///< the clip repeats until Stop
    float volume = 1.0f;        ///< 0..1, applied to playing sounds at once
    float pitch = 1.0f;         ///< playback speed 0.1..4, taken when a sound starts
    bool playOnAwake = false;   ///< plays the clip when enabled
    float crossfade = 0.0f;     ///< seconds Play fades from the sounding clip to the new one
    float spatialBlend = 0.0f;  ///< 0 = 2D (same everywhere), 1 = fully positional
    float minDistance = 1.0f;   ///< metres within which a positional sound is at full volume
    float maxDistance = 50.0f;  ///< metres from which on it is silent
    AudioRolloff rolloff = AudioRolloff::Inverse;  ///< how it fades between the two

    /// Plays the clip from the start (nothing when it has none).
    void Play();
    /// Ends every sound of this source.
    void Stop();
    /// Plays a clip once over whatever sounds, at volume × volumeScale.
    void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1.0f);
    void PlayOneShot(const AssetRef<AudioClip>& oneShot, float volumeScale = 1.0f);
    /// True while the clip or a one-shot of this source sounds.
    bool IsPlaying() const;
    /// Volume clamped to 0..1.
    float EffectiveVolume() const;
    /// The positional settings as the service reads them.
    SpatialSettings Spatial() const { return {spatialBlend, minDistance, maxDistance, rolloff}; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    static void Describe(TypeBuilder<AudioSource>& t);
};

}  // namespace engine
