#pragma once
// The sound device behind SDL2_mixer: opened once per process, with SDL's dummy driver when
// no real device opens, and the clips converted to the device's format on first play.

#include <cstdint>
#include <map>
#include <memory>
#include <utility>

#include "platform/audio/audio_clip.h"

struct Mix_Chunk;

namespace engine {

class MixerDevice {
  public:
    /// Opens the device (or SDL's dummy driver after one warning); null when another
    /// MixerDevice holds the mixer or not even the dummy driver opens.
    static std::unique_ptr<MixerDevice> Open();
    ~MixerDevice();
    MixerDevice(const MixerDevice&) = delete;
    MixerDevice& operator=(const MixerDevice&) = delete;

    /// Name of the SDL audio driver in use ("pulseaudio", "disk", "dummy", ...).
    const char* DriverName() const;
    /// Starts a clip at a pitch (playback speed), volume (0..1) and pan (-1 left .. 1 right)
    /// on a free channel; the channel, or -1 when none is free.
    int Play(const AudioClipPtr& clip, float pitch, bool loop, float volume, float pan);
    /// Sets a channel's volume, 0..1.
    void SetVolume(int channel, float volume);
    /// Sets a channel's pan, -1 (left only) .. 0 (both sides full) .. 1 (right only).
    void SetPan(int channel, float pan);
    /// Stops a channel.
    void Halt(int channel);

  private:
    MixerDevice() = default;
    Mix_Chunk* ChunkFor(const AudioClipPtr& clip, float pitch);

    struct Converted {
        AudioClipPtr clip;  // keeps the samples' owner alive while the chunk may play
        std::unique_ptr<int16_t[]> pcm;
        Mix_Chunk* chunk = nullptr;
    };
    std::map<std::pair<const AudioClip*, int>, Converted> chunks_;  // by clip and pitch in cents
    int channels_ = 0;
};

}  // namespace engine
