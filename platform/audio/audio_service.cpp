/*
 * Keeps a list of voices, one per sounding clip, and mirrors it to a mixer device when there is
 * one. Start adds a voice and Update, run once a frame, ages and removes them; both then run
 * Spatialize, UpdateHeadroom and ApplyVolumes in that order, because headroom depends on the
 * distance gains and the volumes sent depend on headroom. Voices point at their source without
 * owning it, so a source must end its voices through StopAll before it goes away.
 */
#include "platform/audio/audio_service.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/mixer_device.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/world.h"

namespace engine {
namespace {
// Infinity as an end time makes the check in Update fail for loops, so they need no special case
// there.
constexpr double kNever = std::numeric_limits<double>::infinity();
constexpr float kVolumeEpsilon = 1.0f / 256.0f;
constexpr float kMixCeiling = 0.95f;  // the most that the sounding peaks may add up to
constexpr float kPanEpsilon = 1.0f / 128.0f;
}  // namespace

AudioService& AudioService::Of(World& world) {
    if (AudioService* s = world.GetService<AudioService>()) return *s;
    return world.AddService(std::make_unique<AudioService>(world));
}

AudioService::AudioService(World& world) : world_(world) {
    // The callback captures this, so the destructor has to remove it before the service is gone.
    updateCallback_ = world.AddPhaseCallback(
        FramePhase::Render, [this](World&) { Update(); }, 100);
}

AudioService::~AudioService() {
    world_.RemovePhaseCallback(updateCallback_);
    CloseDevice();
}

bool AudioService::OpenDevice() {
    if (!device_) device_ = MixerDevice::Open();
    return device_ != nullptr;
}

void AudioService::CloseDevice() {
    // Halted voices stay in the list with channel -1, so they go on being timed. This must precede
    // the reset, as Halt needs the device.
    for (Voice& v : voices_) Halt(v);
    device_.reset();
}

const char* AudioService::DriverName() const {
    return device_ ? device_->DriverName() : "none";
}

void AudioService::SetMasterVolume(float volume) {
    // A NaN would pass through clamp unchanged, so non-finite input becomes silence first.
    master_ = std::clamp(std::isfinite(volume) ? volume : 0.0f, 0.0f, 1.0f);
}

float AudioService::LevelOf(const Voice& v) const {
    if (muted_) return 0.0f;
    // The factors multiply: a source at 0.5, halfway through a fade, with scale and gain 1 and
    // master 0.8, gives 0.5 * 0.5 * 0.8 = 0.2.
    return v.source->EffectiveVolume() * v.scale * v.fade * v.mix.gain * master_;
}

float AudioService::VolumeOf(const Voice& v) const {
    return LevelOf(v) * headroom_;
}

void AudioService::AddListener(const AudioListener& listener) {
    // Removing first keeps a listener from being listed twice and moves a re-added one to the
    // back, where Ears looks.
    RemoveListener(listener);
    listeners_.push_back(&listener);
}

void AudioService::RemoveListener(const AudioListener& listener) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), &listener),
                     listeners_.end());
}

const SceneObject* AudioService::Ears() {
    if (!listeners_.empty()) return &listeners_.back()->Object();
    const SceneObject* camera = mainCamera_.Get();
    // The remembered camera is checked on each call, so one that was deactivated or lost its tag
    // triggers a new search.
    if (camera && camera->ActiveInHierarchy() && camera->CompareTag("MainCamera")) return camera;
    mainCamera_ = world_.FindWithTag("MainCamera");
    return mainCamera_.Get();
}

std::optional<SpatialMix> AudioService::MixOf(const AudioSource& source) const {
    for (const Voice& v : voices_)
        if (v.source == &source) return v.mix;
    return std::nullopt;
}

void AudioService::Spatialize() {
    const bool positional = std::any_of(voices_.begin(), voices_.end(),
                                        [](const Voice& v) { return v.source->spatialBlend > 0; });
    if (!positional) {
        // Resetting matters for a voice whose source has just had its blend set to 0: it drops its
        // old gain and pan.
        for (Voice& v : voices_) v.mix = {};
        return;
    }
    const SceneObject* ears = Ears();
    glm::vec3 at{0.0f}, right{1.0f, 0.0f, 0.0f};
    if (ears) {
        at = ears->Transform().Position();
        right = ears->Transform().Right();
    }
    for (Voice& v : voices_) {
        v.mix = ears ? engine::Spatialize(v.source->Spatial(), at, right,
                                          v.source->Object().Transform().Position())
                     : SpatialMix{};
    }
}

void AudioService::UpdateHeadroom() {
    float loudest = 0;  // the mix can be no louder than its voices' peaks added up
    for (const Voice& v : voices_) loudest += v.clip->Peak() * LevelOf(v);
    // Two voices with peak 1 at level 1 add up to 2, so each is scaled by 0.95 / 2 = 0.475.
    headroom_ = loudest > kMixCeiling ? kMixCeiling / loudest : 1.0f;
}

void AudioService::ApplyVolumes() {
    for (Voice& v : voices_) {
        // Small changes are not sent to the device, except when the pan reaches or leaves exact
        // centre, which would otherwise stay slightly off.
        if (std::fabs(v.mix.pan - v.appliedPan) > kPanEpsilon ||
            (v.mix.pan == 0) != (v.appliedPan == 0)) {
            v.appliedPan = v.mix.pan;
            if (device_ && v.channel >= 0) device_->SetPan(v.channel, v.appliedPan);
        }
        const float volume = VolumeOf(v);
        // The zero test lets a drop from 0.003 to 0 through, so a muted or faded voice falls fully
        // silent despite the threshold.
        if (std::fabs(volume - v.applied) <= kVolumeEpsilon && (volume == 0) == (v.applied == 0))
            continue;
        v.applied = volume;
        if (device_ && v.channel >= 0) device_->SetVolume(v.channel, volume);
    }
}

// Stops the channel but leaves the voice in the list; callers that end a voice erase it
// themselves.
void AudioService::Halt(Voice& v) {
    if (device_ && v.channel >= 0) device_->Halt(v.channel);
    v.channel = -1;
}

void AudioService::Start(AudioSource& source, const AudioClipPtr& clip, bool oneShot,
                         float volumeScale) {
    if (!clip) return;
    const double now = world_.GetClock().unscaledTime;
    // The lower bound also keeps the division for the end time below away from zero.
    const float pitch = std::clamp(source.pitch, 0.1f, 4.0f);
    const bool loop = !oneShot && source.loop;
    float fade = 1.0f, fadeRate = 0.0f;
    if (!oneShot) {
        const float crossfade = std::max(0.0f, source.crossfade);
        // Matches the source's own clip, leaving one-shots and voices already fading out to finish
        // by themselves.
        auto replaced = [&source](const Voice& v) {
            return v.source == &source && !v.oneShot && !v.fadingOut;
        };
        if (crossfade > 0) {
            for (Voice& v : voices_) {
                if (!replaced(v)) continue;
                v.fadingOut = true;
                // Rates are per second: a crossfade of 2 gives -0.5 here and 0.5 for the newcomer.
                // If nothing was sounding, the new clip starts at full level.
                v.fadeRate = -1.0f / crossfade;
                fade = 0.0f;  // something sounded: the new clip fades in as it fades out
                fadeRate = 1.0f / crossfade;
            }
        } else {
            auto halt = [this, &replaced](Voice& v) {
                if (!replaced(v)) return false;
                Halt(v);
                return true;
            };
            voices_.erase(std::remove_if(voices_.begin(), voices_.end(), halt), voices_.end());
        }
    }
    // The end time allows for pitch: a 3 second clip at pitch 2 ends after 1.5 seconds. The
    // channel stays -1 until the device plays it.
    Voice voice{&source,
                clip,
                -1,
                oneShot,
                loop,
                false,
                loop ? kNever : now + double(clip->Length()) / double(pitch),
                std::max(0.0f, volumeScale),
                fade,
                fadeRate,
                0.0f,
                {},
                0.0f};
    // Added before the three passes below so that its peak counts towards the headroom.
    voices_.push_back(std::move(voice));
    Spatialize();  // a sound starts where its source is, not in the middle for a frame
    UpdateHeadroom();
    ApplyVolumes();  // turns the others down first when the newcomer needs room
    // Taken after push_back, which may move the voices in memory.
    Voice& added = voices_.back();
    added.applied = VolumeOf(added);
    added.appliedPan = added.mix.pan;
    if (device_) added.channel = device_->Play(clip, pitch, loop, added.applied, added.appliedPan);
    history_.push_back({source.Object().Name(), clip->Name(), now, oneShot});
    if (history_.size() > kHistorySize) history_.pop_front();
    ++playCount_;
}

void AudioService::StopAll(const AudioSource& source) {
    auto stop = [this, &source](Voice& v) {
        if (v.source != &source) return false;
        Halt(v);
        return true;
    };
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(), stop), voices_.end());
}

bool AudioService::IsPlaying(const AudioSource& source) const {
    return std::any_of(voices_.begin(), voices_.end(),
                       [&source](const Voice& v) { return v.source == &source && !v.fadingOut; });
}

void AudioService::Update() {
    const double now = world_.GetClock().unscaledTime;
    const float dt = world_.GetClock().unscaledDeltaTime;
    auto finished = [this, now, dt](Voice& v) {
        if (v.fadeRate != 0) {
            v.fade = std::clamp(v.fade + v.fadeRate * dt, 0.0f, 1.0f);
            if (v.fade >= 1.0f && v.fadeRate > 0) v.fadeRate = 0;
        }
        // A voice ends when its fade-out reaches zero or its clip runs out, whichever comes first;
        // the small tolerance absorbs rounding in the clock sums.
        if ((v.fadingOut && v.fade <= 0) || now + 1e-6 >= v.end) {
            Halt(v);
            return true;
        }
        return false;
    };
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(), finished), voices_.end());
    // Runs after the removal, so finished voices no longer hold the others down.
    Spatialize();
    UpdateHeadroom();
    ApplyVolumes();
}

}  // namespace engine
