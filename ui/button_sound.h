#pragma once

#include <functional>

/// Plays the button click sound (sound BTN01 on the button source). The audio manager sets the
/// player when it starts; until then a click is silent.
void PlayButtonClickSound();
/// Sets what PlayButtonClickSound runs (null: silence).
void SetButtonClickSound(std::function<void()> player);
