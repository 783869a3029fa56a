// Sound recipes: a recipe loads or fails with a load error naming the file and path; one that
// loads synthesises finite samples no louder than its peak.
#include "fuzz/fuzz_support.h"
#include "platform/audio/sound_recipe.h"
#include "platform/audio/synth.h"
#include "platform/engine/json_text.h"
#include "platform/engine/load_error.h"
#include "platform/engine/log.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    const std::string file = "assets/sounds/Fuzz.json";
    engine::SoundRecipe recipe;
    try {
        recipe = engine::ReadSoundRecipe(engine::ParseJsonText(fuzz::Text(data, size), file), file);
    } catch (const engine::LoadError& e) {
        fuzz::Require(fuzz::StartsWith(e.what(), file + ": at /"),
                      std::string("a load error names the file and path: ") + e.what());
        return 0;
    }
    for (const float sample : engine::SynthesizeRecipe(recipe)) {
        fuzz::Require(std::isfinite(sample), "samples are finite");
        fuzz::Require(std::fabs(sample) <= recipe.peak * 1.001f, "no sample above the peak");
    }
    return 0;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetQuietStderr(true);
    return 0;
}
