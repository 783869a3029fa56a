#pragma once

#include <vector>

#include "platform/audio/sound_recipe.h"

namespace engine {

/// Renders a checked recipe to mono samples at AudioClip::kSampleRate, scaled so that the
/// loudest sample is the recipe's peak. The same recipe always gives the same samples.
std::vector<float> SynthesizeRecipe(const SoundRecipe& recipe);

}  // namespace engine
