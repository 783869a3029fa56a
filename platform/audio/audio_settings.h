#pragma once

#include "platform/engine/type_builder.h"

namespace engine {

/// The "audio" section of the settings: the player's overall volume and sound switch.
struct AudioSettings {
    float volume = 1.0f;  ///< 0..1, everything the game plays
    bool muted = false;   ///< no sound at all

    static void Describe(TypeBuilder<AudioSettings>& t) {
        t.Name("AudioSettings").Field("volume", &AudioSettings::volume).Range(0, 1);
        t.Field("muted", &AudioSettings::muted);
    }
};

}  // namespace engine
