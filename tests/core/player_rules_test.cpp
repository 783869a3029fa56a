/*
 * Pins the arithmetic of coins, health, experience and crime level on a plain player record, then
 * the stable order of the nearest-first sort. Each rule changes the record in place and returns a
 * flag, so the tests check both, including at the ends of the int range and of the level tables.
 */
#include "core/player_rules.h"

#include <gtest/gtest.h>

#include <climits>

#include "core/nearest_first.h"

namespace {

ManagerVars::PlayerConfig Player() {
    ManagerVars::PlayerConfig player;
    player.coin = 0;
    player.defcultHP = 100;
    player.HP = 100;
    player.playerLv = 0;
    player.playerExp = 0;
    // Two entries make level 1 the top: level 0 needs 100 experience and level 1 needs 200.
    player.playerExpLvUp = {100, 200};
    player.playerCirLv = 0;
    player.playerCirValue = 0;
    player.playerCirValueLvUp = {10, 20};
    return player;
}

TEST(PlayerRules, CoinPaymentsNeedTheBalance) {
    auto player = Player();
    player.coin = 99;
    EXPECT_FALSE(PlayerRules::ChangeCoin(player, -100));
    EXPECT_EQ(player.coin, 99);
    player.coin = 100;
    EXPECT_TRUE(PlayerRules::ChangeCoin(player, -100));
    EXPECT_EQ(player.coin, 0);
    // INT_MIN has no positive int counterpart, so the balance test must not rely on negating the
    // price.
    EXPECT_FALSE(PlayerRules::ChangeCoin(player, INT_MIN));
    EXPECT_EQ(player.coin, 0);
    // Rewards always succeed; a balance at the top of the range stays there.
    player.coin = INT_MAX - 5;
    EXPECT_TRUE(PlayerRules::ChangeCoin(player, 100));
    EXPECT_EQ(player.coin, INT_MAX);
}

TEST(PlayerRules, HPClampsAndReportsDeathOnEveryDamagingCall) {
    auto player = Player();
    player.HP = 50;
    // A positive change is damage and a negative one heals; 50 + 1000 stops at defcultHP, 100.
    EXPECT_FALSE(PlayerRules::ChangeHP(player, -1000));
    EXPECT_EQ(player.HP, 100);
    EXPECT_FALSE(PlayerRules::ChangeHP(player, 30));
    EXPECT_EQ(player.HP, 70);
    EXPECT_TRUE(PlayerRules::ChangeHP(player, 1000));
    EXPECT_EQ(player.HP, 0);
    // Damage to a player already at 0 reports death again, so a caller can see true more than
    // once.
    EXPECT_TRUE(PlayerRules::ChangeHP(player, 1));
    EXPECT_EQ(player.HP, 0);
    EXPECT_TRUE(PlayerRules::ChangeHP(player, INT_MAX));
    EXPECT_FALSE(PlayerRules::ChangeHP(player, INT_MIN));
    EXPECT_EQ(player.HP, 100);
}

TEST(PlayerRules, ExperienceGainsOneLevelPerCallAndRepeatsAtTheTop) {
    auto player = Player();
    // 250 passes the first threshold of 100, leaving 150 at level 1.
    EXPECT_TRUE(PlayerRules::ChangeExp(player, 250));
    EXPECT_EQ(player.playerLv, 1);
    EXPECT_EQ(player.playerExp, 150);
    // 150 + 50 meets the top threshold of 200: the call still returns true and the experience
    // restarts at 0, but the level stays.
    EXPECT_TRUE(PlayerRules::ChangeExp(player, 50));
    EXPECT_EQ(player.playerLv, 1);
    EXPECT_EQ(player.playerExp, 0);
    EXPECT_FALSE(PlayerRules::ChangeExp(player, 199));
    EXPECT_EQ(player.playerExp, 199);

    // A huge gain still raises one level; the remainder waits for the next call.
    auto rich = Player();
    EXPECT_TRUE(PlayerRules::ChangeExp(rich, 1000));
    EXPECT_EQ(rich.playerLv, 1);
    EXPECT_EQ(rich.playerExp, 900);
}

TEST(PlayerRules, CrimeLevelStaysFullAtTheTop) {
    auto player = Player();
    EXPECT_TRUE(PlayerRules::ChangeCrime(player, 10));
    EXPECT_EQ(player.playerCirLv, 1);
    EXPECT_EQ(player.playerCirValue, 0);
    // Unlike experience, the crime value is held at the top threshold: 0 + 25 becomes 20, not 5 or
    // 0.
    EXPECT_TRUE(PlayerRules::ChangeCrime(player, 25));
    EXPECT_EQ(player.playerCirLv, 1);
    EXPECT_EQ(player.playerCirValue, 20);
    EXPECT_FALSE(PlayerRules::ChangeCrime(player, -5));
    EXPECT_EQ(player.playerCirValue, 15);

    auto beyond = Player();
    // Level 2 lies past the two-entry table, so there is no threshold to read and the call must
    // change nothing.
    beyond.playerCirLv = 2;
    beyond.playerCirValue = 3;
    EXPECT_FALSE(PlayerRules::ChangeCrime(beyond, 50));
    EXPECT_EQ(beyond.playerCirLv, 2);
    EXPECT_EQ(beyond.playerCirValue, 3);
}

TEST(NearestFirst, SortsInPlaceKeepingTiesInOrder) {
    struct Entry {
        char id;
        float distance;
    };
    std::vector<Entry> list = {{'a', 30}, {'b', 10}, {'c', 10}, {'d', 5}, {'e', 30}};
    SortNearestFirst(list, [](const Entry& e) { return e.distance; });
    std::string order;
    for (const Entry& e : list) order += e.id;
    // b stays before c at distance 10, and a before e at 30.
    EXPECT_EQ(order, "dbcae");

    std::vector<Entry> one = {{'x', 1}};
    SortNearestFirst(one, [](const Entry& e) { return e.distance; });
    EXPECT_EQ(one[0].id, 'x');
}

}  // namespace
