/*
 * Plays clips on SDL_mixer channels and holds the one open mixer of the process. Open tries the
 * normal driver and then the dummy one. Play gets a chunk of 16-bit stereo from ChunkFor, which
 * keeps one for each clip and pitch, then finds a free channel, sets it up and starts it. The
 * channel number that comes back is what SetVolume, SetPan and Halt take.
 */
#include "platform/audio/mixer_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/log.h"

namespace engine {
namespace {

constexpr int kChannelsAtStart = 32;
constexpr int kMaxChannels = 256;
// Set by a successful Open and cleared by the destructor, because SDL_mixer's channels are global
// to the process.
bool g_mixerInUse = false;

// On failure neither the mixer nor the audio subsystem stays open, so Open can call this again
// with another driver.
bool OpenMixer(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    // Ask for what clips are converted to; SDL converts if the hardware differs.
    if (Mix_OpenAudioDevice(AudioClip::kSampleRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
        // Copied before SDL_QuitSubSystem, which may replace SDL's error text.
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<MixerDevice> MixerDevice::Open() {
    if (g_mixerInUse) return nullptr;
    std::string error;
    if (!OpenMixer(error)) {
        const char* wanted = SDL_getenv("SDL_AUDIODRIVER");
        Log::Warn(
            "audio: no sound device opens ({}{}); going on without sound on SDL's dummy "
            "driver",
            wanted ? std::string("driver ") + wanted + ": " : "", error);
        // The 1 overwrites a driver name already in the environment, which may be the one that
        // just failed. SDL reads it at the next init.
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string dummyError;
        if (!OpenMixer(dummyError)) {
            Log::Error(
                "audio: SDL's dummy audio driver does not open either ({}); sounds are "
                "only counted",
                dummyError);
            return nullptr;
        }
    }
    g_mixerInUse = true;
    std::unique_ptr<MixerDevice> device(new MixerDevice());
    device->channels_ = Mix_AllocateChannels(kChannelsAtStart);
    return device;
}

MixerDevice::~MixerDevice() {
    Mix_HaltChannel(-1);
    // Mix_QuickLoad_RAW leaves the samples with the caller, so this frees only the chunk and
    // clear() frees the pcm. Both come after the halt, when no channel reads them.
    for (auto& [key, converted] : chunks_) Mix_FreeChunk(converted.chunk);
    chunks_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_mixerInUse = false;
}

const char* MixerDevice::DriverName() const {
    const char* name = SDL_GetCurrentAudioDriver();
    return name ? name : "none";
}

Mix_Chunk* MixerDevice::ChunkFor(const AudioClipPtr& clip, float pitch) {
    // Rounding to cents lets nearly equal pitches share a chunk: 1.5 gives 702. The logarithm
    // needs a pitch above zero.
    const int cents = int(std::lround(1200.0 * std::log2(double(pitch))));
    // The raw pointer is a sound key because the entry also holds the clip, so its address cannot
    // be reused.
    auto key = std::make_pair(clip.get(), cents);
    if (auto it = chunks_.find(key); it != chunks_.end()) return it->second.chunk;
    // Resample for the pitch (linear interpolation) and write stereo 16-bit frames.
    const std::vector<float>& in = clip->Samples();
    // Input samples per output frame, taken from the rounded cents so that the chunk matches its
    // key: 1200 cents give 2, and 1000 samples become 500 frames.
    const double step = std::exp2(double(cents) / 1200.0);
    const size_t frames = std::max<size_t>(1, size_t(double(in.size()) / step));
    Converted converted;
    converted.clip = clip;
    converted.pcm.reset(new int16_t[frames * 2]);
    for (size_t i = 0; i < frames; ++i) {
        const double pos = double(i) * step;
        // Both indices stop at the last sample, so interpolation at the end does not read past it.
        const size_t a = std::min(size_t(pos), in.size() - 1);
        const size_t b = std::min(a + 1, in.size() - 1);
        const float frac = float(pos - double(a));
        const float s = std::clamp(in[a] + (in[b] - in[a]) * frac, -1.0f, 1.0f);
        const auto v = int16_t(std::lround(s * 32767.0f));
        converted.pcm[2 * i] = v;
        converted.pcm[2 * i + 1] = v;
    }
    converted.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(converted.pcm.get()),
                                        Uint32(frames * 2 * sizeof(int16_t)));
    if (!converted.chunk) return nullptr;
    Mix_Chunk* chunk = converted.chunk;
    // Moving the entry leaves the pcm buffer where it is, so the chunk's pointer into it stays
    // valid.
    chunks_.emplace(key, std::move(converted));
    return chunk;
}

int MixerDevice::Play(const AudioClipPtr& clip, float pitch, bool loop, float volume, float pan) {
    Mix_Chunk* chunk = ChunkFor(clip, pitch);
    if (!chunk) return -1;
    // Pick the channel here, so its volume is set before the first sample is mixed.
    int channel = -1;
    for (int c = 0; c < channels_ && channel < 0; ++c)
        if (!Mix_Playing(c)) channel = c;
    if (channel < 0 && channels_ < kMaxChannels) {
        // The first new channel has the old count as its index: with 32 busy, channel 32 is taken
        // and the pool grows to 64.
        channel = channels_;
        channels_ = Mix_AllocateChannels(std::min(kMaxChannels, channels_ * 2));
    }
    if (channel < 0) return -1;
    SetVolume(channel, volume);
    // A channel's panning goes when its sound ends, so a centred sound needs none.
    if (pan != 0) SetPan(channel, pan);
    return Mix_PlayChannel(channel, chunk, loop ? -1 : 0);
}

void MixerDevice::SetVolume(int channel, float volume) {
    // The clamp also matters below zero, where Mix_Volume would only query the volume.
    Mix_Volume(channel, int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

void MixerDevice::SetPan(int channel, float pan) {
    // A balance: the near side stays full and the far side fades, so a centred positional
    // sound is as loud as a 2D one. Both at 255 removes the panning effect altogether.
    const float p = std::clamp(pan, -1.0f, 1.0f);
    const auto side = [](float level) {
        return Uint8(std::lround(std::clamp(level, 0.0f, 1.0f) * 255.0f));
    };
    // A pan of 0.5 gives left 128 and right 255.
    Mix_SetPanning(channel, side(1.0f - p), side(1.0f + p));
}

void MixerDevice::Halt(int channel) {
    Mix_HaltChannel(channel);
}

}  // namespace engine
