#include "core/audio_manager.h"

#include <string>

#include <fmt/format.h>

#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"

namespace BaseMonoManager {
namespace {
constexpr float kBgVolume = 0.2f;
constexpr float kLimitedVolume = 0.2f;
constexpr float kChannel5Volume = 0.1f;
constexpr float kLimitedSeconds = 0.5f;
constexpr float kMusicCrossfade = 0.5f;  // a restarted or changed track fades over this
}  // namespace

SoundRef AudioManager::GetAudio(SoundType type) {
    for (const auto& info : ManagerVars::GetManagerVars().audioConFig.audioInfo)
        if (info.audioType == type) return info.audioClip;
    return {};
}

void AudioManager::PlayBgAudio(SoundType type) {
    engine::AudioSource* bg = bgAduio_.Get();
    if (!bg) return;
    bg->clip = GetAudio(type);
    // Muted in the settings, the music stays silent however often a hero restarts it.
    bg->volume = muted_ ? 0.0f : kBgVolume;
    bg->Play();
}

void AudioManager::PlayBtnAudio(SoundType type) {
    if (engine::AudioSource* btn = btnAduio_.Get()) btn->PlayOneShot(GetAudio(type));
}

void AudioManager::AudioPlayerEffect(SoundType type) {
    if (engine::AudioSource* effect = effectAduio_.Get()) effect->PlayOneShot(GetAudio(type));
}

void AudioManager::AudioPlayerEffect(SoundType type, int auType) {
    StartRoutine(PlayLimited(type, auType));
}

engine::Routine AudioManager::PlayLimited(SoundType type, int auType) {
    const int count = auList.try_emplace(auType, 1).first->second;
    if (!((count <= 4 && auType <= 4) || (auType == 5 && count <= 5))) co_return;
    auList[auType] += 1;
    engine::World& world = GetWorld();
    engine::SceneObject* holder =
        world.CreateObject("EquireMent_" + std::to_string(Transform().ChildCount()));
    auto* source = holder->AddComponent<engine::AudioSource>();
    source->loop = false;
    source->clip = GetAudio(type);
    source->volume = auType == 5 ? kChannel5Volume : kLimitedVolume;  // before the first sample
    source->Play();
    holder->Transform().SetParent(&Transform());
    co_await engine::Wait(kLimitedSeconds);
    world.Destroy(holder);  // a longer sound is cut off here
    auList[auType] -= 1;
}

void AudioManager::AudioMute(float val) {
    muted_ = val <= 0;
    for (engine::AudioSource* source : {bgAduio_.Get(), btnAduio_.Get(), effectAduio_.Get()})
        if (source) source->volume = val;
}

engine::AudioSource* AudioManager::MakeSource(const char* name, bool loop) {
    engine::SceneObject* child = GetWorld().CreateObject(name);
    child->Transform().SetParent(&Transform(), false);
    auto* source = child->AddComponent<engine::AudioSource>();
    source->loop = loop;
    source->playOnAwake = false;
    if (loop) source->crossfade = kMusicCrossfade;
    return source;
}

// A sound the table names that cannot be synthesised is bad content of the configuration:
// the loader has said why; at start-up it stops the game like any other bad asset.
void AudioManager::CheckSoundTable() {
    for (const auto& info : ManagerVars::GetManagerVars().audioConFig.audioInfo) {
        if (!info.audioClip.Empty() && !info.audioClip.Get())
            GetWorld().NoteContentError(
                fmt::format("AudioManager: sound \"{}\" cannot be loaded", info.audioClip.Name()));
    }
}

void AudioManager::Awake() {
    BaseMonoManger<AudioManager>::Awake();
    if (_instance.Get() != this) return;  // a later copy, destroying itself
    bgAduio_ = MakeSource("BgSource", true);
    btnAduio_ = MakeSource("BtnSouces", false);
    effectAduio_ = MakeSource("EffectSouces", false);
    CheckSoundTable();
    if (ManagerVars::GetManagerVars().gameConfig.isMute) AudioMute(0);
    PlayBgAudio(SoundType::BG);
}

void AudioManager::Describe(engine::TypeBuilder<AudioManager>& t) {
    t.Name("BaseMonoManager.AudioManager");
}

}  // namespace BaseMonoManager
