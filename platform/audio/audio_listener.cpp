#include "platform/audio/audio_listener.h"

#include "platform/audio/audio_service.h"
#include "platform/engine/world.h"

namespace engine {

void AudioListener::OnEnable() {
    AudioService::Of(GetWorld()).AddListener(*this);
}

void AudioListener::OnDisable() {
    // A world shutting down may have let its service go first.
    if (AudioService* audio = GetWorld().GetService<AudioService>()) audio->RemoveListener(*this);
}

void AudioListener::OnDestroy() {
    OnDisable();
}

void AudioListener::Describe(TypeBuilder<AudioListener>& t) {
    t.Name("AudioListener");
}

}  // namespace engine
