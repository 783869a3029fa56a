/*
 * Rolls one amount, hands it to GameManager and plays the sound, so the returned value is already
 * credited and serves for display.
 */
#include "enemies/coin_pay.h"

#include <cmath>

#include "core/audio_manager.h"
#include "core/game_manager.h"
#include "platform/engine/random.h"

int PayCoins(const glm::vec2& range) {
    // A range of (1, 3) gives 1, 2 or 3, with 2 about twice as likely as either end.
    const int amount = int(std::lround(engine::Random::Range(range.x, range.y)));
    BaseMonoManager::GameManager::Instance()->GetCoin(amount);
    BaseMonoManager::AudioManager::Instance()->AudioPlayerEffect(SoundType::获得金币);
    return amount;
}
