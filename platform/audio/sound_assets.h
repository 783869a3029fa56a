#pragma once
// Sound clips by name: "Sounds/Click" is synthesised from the recipe assets/sounds/Click.json
// the first time it is asked for (the "Sounds/" prefix is optional). Nothing is cached on disk.

#include <string>
#include <string_view>

#include "platform/audio/audio_clip.h"

namespace engine {

/// The recipe file of a sound name, relative to the assets folder ("sounds/Click.json").
std::string SoundRecipeFile(std::string_view name);
/// Reads, checks and synthesises a sound; null (after one log line naming the file, the JSON
/// path and the problem) when the recipe is missing or bad.
std::shared_ptr<AudioClip> LoadSoundClip(const std::string& name);
/// Installs the sound loader for AssetRef<AudioClip>.
void InstallSoundLoader();

}  // namespace engine
