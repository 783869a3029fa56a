#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/audio/audio_clip.h"
#include "platform/audio/spatial_audio.h"
#include "platform/engine/handle.h"

namespace engine {

class World;
class AudioSource;
class AudioListener;
class MixerDevice;
class SceneObject;

/// What one play was: kept so that runs without a device can be checked.
struct PlayRecord {
    std::string source;  ///< the source's object name
    std::string clip;    ///< the clip's name
    double time = 0;     ///< unscaled seconds since start-up
    bool oneShot = false;
};

/// The world's sound: the voices of every audio source, timed on the unscaled clock whether
/// or not a device mixes them, master volume and mute, and the device once OpenDevice is
/// called (window runs; headless runs only count). Voices end with their clip, at Stop, or
/// when their source is disabled; volume changes of a source reach its voices each frame.
/// When the sounding voices' peaks could add up past full scale, all of them are turned down
/// together, so the mix never clips. Positional voices (a source's spatialBlend above 0) take
/// a gain and a stereo pan from where their source is to the listener (see AudioListener),
/// worked out each frame whether or not a device plays them.
class AudioService {
  public:
    /// How many plays History keeps.
    static constexpr size_t kHistorySize = 256;

    /// The world's audio service, made (without a device) on first use.
    static AudioService& Of(World& world);
    explicit AudioService(World& world);
    ~AudioService();
    AudioService(const AudioService&) = delete;
    AudioService& operator=(const AudioService&) = delete;

    /// Opens the sound device (SDL's dummy driver after one warning when none opens); false
    /// when no mixer could be had, and sounds are then only counted.
    bool OpenDevice();
    /// Closes the device; sounds go on being counted.
    void CloseDevice();
    /// True while a device mixes the voices.
    bool HasDevice() const { return device_ != nullptr; }
    /// Name of the SDL audio driver in use, or "none".
    const char* DriverName() const;

    /// Volume of everything, 0..1 (default 1).
    void SetMasterVolume(float volume);
    float MasterVolume() const { return master_; }
    /// Silences everything while set (the voices go on, unheard).
    void SetMuted(bool muted) { muted_ = muted; }
    bool Muted() const { return muted_; }

    /// Starts `clip` on `source`: the source's own clip when `oneShot` is false (replacing or,
    /// with the source's crossfade, fading out the one before), else an extra one-shot.
    void Start(AudioSource& source, const AudioClipPtr& clip, bool oneShot, float volumeScale);
    /// Ends every voice of a source at once.
    void StopAll(const AudioSource& source);
    /// True while a voice of the source sounds (fading-out ones aside).
    bool IsPlaying(const AudioSource& source) const;
    /// Number of voices sounding.
    size_t VoiceCount() const { return voices_.size(); }
    /// The latest plays, oldest first (at most kHistorySize).
    const std::deque<PlayRecord>& History() const { return history_; }
    /// Plays since start-up.
    size_t PlayCount() const { return playCount_; }

    /// The factor that keeps the mix from clipping now (1 when there is room).
    float Headroom() const { return headroom_; }

    /// A listener enabled: it hears from now on (AudioListener does this).
    void AddListener(const AudioListener& listener);
    /// A listener disabled: the one enabled before it hears again.
    void RemoveListener(const AudioListener& listener);
    /// The object positional sounds are heard from: the latest enabled listener, else the
    /// active object tagged "MainCamera", else null (everything then plays as 2D).
    const SceneObject* Ears();
    /// The gain and pan the source's sounds play with now (all its voices share them); none
    /// while it has no voice.
    std::optional<SpatialMix> MixOf(const AudioSource& source) const;

    /// Advances fades, ends finished voices and applies volumes (each frame, after rendering).
    void Update();

  private:
    struct Voice {
        const AudioSource* source;
        AudioClipPtr clip;
        int channel;  // -1 without a device
        bool oneShot;
        bool loop;
        bool fadingOut;
        double end;      // unscaled time it ends (loops: never)
        float scale;     // one-shot volume scale
        float fade;      // 0..1
        float fadeRate;  // per second (negative fades out)
        float applied;   // volume last sent to the device
        SpatialMix mix;  // distance gain and pan from the listener
        float appliedPan;
    };
    float VolumeOf(const Voice& voice) const;  // what the device plays it at
    float LevelOf(const Voice& voice) const;   // the same before headroom
    void Spatialize();
    void UpdateHeadroom();
    void ApplyVolumes();
    void Halt(Voice& voice);

    World& world_;
    std::unique_ptr<MixerDevice> device_;
    int updateCallback_ = -1;
    float master_ = 1.0f;
    float headroom_ = 1.0f;
    bool muted_ = false;
    std::vector<Voice> voices_;
    std::vector<const AudioListener*> listeners_;  // enabled ones, the hearing one last
    Handle<SceneObject> mainCamera_;               // the fallback ears, found once
    std::deque<PlayRecord> history_;
    size_t playCount_ = 0;
};

}  // namespace engine
