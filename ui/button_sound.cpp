/*
 * Sends each click sound to one replaceable function shared by the whole program, or to the audio
 * manager while that function is empty.
 */
#include "ui/button_sound.h"

#include "core/audio_manager.h"

namespace {
std::function<void()>& Player() {
    static std::function<void()> player;
    return player;
}
}  // namespace

void PlayButtonClickSound() {
    if (Player()) {
        Player()();
        return;
    }
    BaseMonoManager::AudioManager::Instance()->PlayBtnAudio(SoundType::BTN01);
}

void SetButtonClickSound(std::function<void()> player) {
    Player() = std::move(player);
}
