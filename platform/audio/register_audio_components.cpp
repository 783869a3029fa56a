/*
 * Makes the audio component types known to a registry and installs the loader that finds clips by
 * name.
 */
#include "platform/audio/register_audio_components.h"

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/sound_assets.h"
#include "platform/engine/registry.h"

namespace engine {

void RegisterAudioComponents(Registry& registry) {
    registry.Register<AudioSource>();
    registry.Register<AudioListener>();
    InstallSoundLoader();
}

}  // namespace engine
