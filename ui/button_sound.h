#pragma once

#include <functional>

/// Plays the button click sound: BTN01 on the audio manager's button source.
void PlayButtonClickSound();
/// Replaces what PlayButtonClickSound does (tests listen in); null restores the audio manager.
void SetButtonClickSound(std::function<void()> player);
