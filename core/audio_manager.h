#pragma once

#include <map>

#include "core/base_mono_manager.h"
#include "core/manager_vars.hpp"
#include "platform/audio/audio_source.h"
#include "platform/engine/routine.h"

namespace BaseMonoManager {

/// Plays every sound of the game by SoundType from the configuration's sound table: the
/// looping background music, button clicks, one-shots on a shared effect source, and effects
/// on short-lived sources limited per channel. A persistent scene singleton.
class AudioManager : public BaseMonoManger<AudioManager> {
  public:
    /// Per channel: 1 + the number of channel-limited sounds playing on it now.
    std::map<int, int> auList;

    /// The sound of the first table entry for `type` (an empty reference when none).
    SoundRef GetAudio(SoundType type);
    /// Background music: the sound at volume 0.2 (0 while muted), looping, from the start.
    void PlayBgAudio(SoundType type);
    /// A button sound, once, over any still sounding.
    void PlayBtnAudio(SoundType type);
    /// An effect, once, on the shared effect source.
    void AudioPlayerEffect(SoundType type);
    /// An effect on its own source for 0.5 s, at most 4 at once on channels up to 4 and 5 on
    /// channel 5; other channels stay silent.
    void AudioPlayerEffect(SoundType type, int auType);
    /// Volume of the background, button and effect sources (0 mutes them).
    void AudioMute(float val);

    /// The three fixed sources (null before creation).
    engine::AudioSource* BgSource() const { return bgAduio_.Get(); }
    engine::AudioSource* BtnSource() const { return btnAduio_.Get(); }
    engine::AudioSource* EffectSource() const { return effectAduio_.Get(); }

    void Awake() override;
    static void Describe(engine::TypeBuilder<AudioManager>& t);

  private:
    engine::Routine PlayLimited(SoundType type, int auType);
    engine::AudioSource* MakeSource(const char* name, bool loop);
    void CheckSoundTable();

    engine::Handle<engine::AudioSource> bgAduio_;
    engine::Handle<engine::AudioSource> btnAduio_;
    engine::Handle<engine::AudioSource> effectAduio_;
    bool muted_ = false;  // the last AudioMute silenced the fixed sources
};

}  // namespace BaseMonoManager
