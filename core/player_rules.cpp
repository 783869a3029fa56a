/*
 * Applies changes of coins, HP, experience and crime directly to the player's record, which holds
 * all the state. Sums stop at the ends of the int range. Experience and crime share one scheme:
 * the level picks a threshold from a table, and reaching it spends that many points and moves the
 * level up.
 */
#include "core/player_rules.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

constexpr std::int64_t kIntMax = std::numeric_limits<int>::max();

// Sums that would leave the int range stop at its ends instead of wrapping.
int SaturatingAdd(int value, int change) {
    // Adding in 64 bits keeps the sum itself from overflowing before it is compared with the
    // limits.
    const std::int64_t sum = std::int64_t{value} + change;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

// A level index kept within a threshold table of `size` (> 0) entries.
int ClampLevel(int level, std::size_t size) {
    // With 5 entries, level 7 becomes 4 and level -1 becomes 0. An empty table has no valid index,
    // so callers must rule it out first.
    if (level < 0) return 0;
    const int last = static_cast<int>(size) - 1;
    return level > last ? last : level;
}

}  // namespace

namespace PlayerRules {

bool ChangeCoin(ManagerVars::PlayerConfig& player, int change) {
    // The negation is done in 64 bits because the lowest int has no positive counterpart. Paying
    // 50 from a balance of 50 is allowed and leaves 0.
    if (change < 0 && std::int64_t{player.coin} < -std::int64_t{change}) return false;
    player.coin = SaturatingAdd(player.coin, change);
    return true;
}

bool ChangeHP(ManagerVars::PlayerConfig& player, int change) {
    // With HP 30, a change of 50 gives -20, stored as 0 and reported as dead; a change of -20
    // gives 50, cut to defcultHP if that is lower.
    const std::int64_t hp = std::int64_t{player.HP} - change;
    const bool dead = hp <= 0;
    player.HP = dead ? 0 : static_cast<int>(std::min<std::int64_t>(hp, kIntMax));
    if (player.HP > player.defcultHP) player.HP = player.defcultHP;
    return dead;
}

bool ChangeExp(ManagerVars::PlayerConfig& player, int change) {
    player.playerExp = SaturatingAdd(player.playerExp, change);
    const auto& thresholds = player.playerExpLvUp;
    if (thresholds.empty()) return false;
    player.playerLv = ClampLevel(player.playerLv, thresholds.size());
    const int needed = thresholds[static_cast<std::size_t>(player.playerLv)];
    if (player.playerExp < needed) return false;
    // The surplus carries over: 130 points against a threshold of 100 leave 30. Whatever still
    // exceeds the next threshold waits for a later call.
    player.playerExp = SaturatingAdd(player.playerExp, -needed);
    player.playerLv = ClampLevel(player.playerLv + 1, thresholds.size());
    return true;
}

bool ChangeCrime(ManagerVars::PlayerConfig& player, int change) {
    const auto& thresholds = player.playerCirValueLvUp;
    if (player.playerCirLv < 0) player.playerCirLv = 0;
    if (static_cast<std::size_t>(player.playerCirLv) >= thresholds.size()) return false;
    player.playerCirValue = SaturatingAdd(player.playerCirValue, change);
    const int needed = thresholds[static_cast<std::size_t>(player.playerCirLv)];
    if (player.playerCirValue < needed) return false;
    player.playerCirValue = SaturatingAdd(player.playerCirValue, -needed);
    player.playerCirLv += 1;
    // Stepping past the last threshold puts the level back on the last index, which keeps it
    // usable for the table. With three entries, level 2 becomes 3 and then 2 again, and the points
    // are set to the full last threshold.
    if (static_cast<std::size_t>(player.playerCirLv) >= thresholds.size()) {
        player.playerCirLv = static_cast<int>(thresholds.size()) - 1;
        player.playerCirValue = thresholds[static_cast<std::size_t>(player.playerCirLv)];
    }
    return true;
}

}  // namespace PlayerRules
