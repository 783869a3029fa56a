/*
 * Turns a sound's name into a clip by finding its recipe file, reading and checking it, and
 * synthesising the samples. InstallSoundLoader hands LoadSoundClip to Assets. Bad JSON and bad
 * recipes arrive as exceptions and end here as a log line and a null clip.
 */
#include "platform/audio/sound_assets.h"

#include <nlohmann/json.hpp>

#include "platform/audio/synth.h"
#include "platform/engine/assets.h"
#include "platform/engine/file_io.h"
#include "platform/engine/json_text.h"
#include "platform/engine/load_error.h"
#include "platform/engine/log.h"
#include "platform/engine/paths.h"

namespace engine {

std::string SoundRecipeFile(std::string_view name) {
    constexpr std::string_view kPrefix = "Sounds/";
    // A name shorter than the prefix is fine, since substr stops at its end.
    if (name.substr(0, kPrefix.size()) == kPrefix) name.remove_prefix(kPrefix.size());
    return "sounds/" + std::string(name) + ".json";
}

std::shared_ptr<AudioClip> LoadSoundClip(const std::string& name) {
    // Checked before a path is built, so a rejected name is not used to read a file.
    if (!IsSafeAssetName(name)) {
        Log::Error("sound \"{}\": not a valid asset name", name);
        return nullptr;
    }
    const std::string file = SoundRecipeFile(name);
    const std::optional<std::string> text = ReadAssetText(file);
    if (!text) {
        Log::Error("sound \"{}\": cannot read {}", name, AssetPath(file));
        return nullptr;
    }
    try {
        const SoundRecipe recipe =
            ReadSoundRecipe(ParseJsonText(*text, AssetPath(file)), AssetPath(file));
        return std::make_shared<AudioClip>(name, SynthesizeRecipe(recipe), recipe.loop);
    } catch (const nlohmann::json::exception& e) {
        // The JSON exception does not know the file, so its path is added; a LoadError already
        // names it.
        Log::Error("sound \"{}\": {}: {}", name, AssetPath(file), e.what());
    } catch (const LoadError& e) {
        Log::Error("sound \"{}\": {}", name, e.what());
    }
    return nullptr;
}

void InstallSoundLoader() {
    Assets::SetLoader<AudioClip>("sound", &LoadSoundClip);
}

}  // namespace engine
