#include "ui/button_sound.h"

namespace {
std::function<void()>& Player() {
    static std::function<void()> player;
    return player;
}
}  // namespace

void PlayButtonClickSound() {
    if (Player()) Player()();
}

void SetButtonClickSound(std::function<void()> player) {
    Player() = std::move(player);
}
