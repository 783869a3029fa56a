// The authored asset "Manager" and the shared instance built from it.
#include <gtest/gtest.h>

#include <set>

#include "core/manager_vars.hpp"
#include "core/manager_vars_mession.hpp"
#include "platform/engine/log.h"

namespace {

// vars is bound when the fixture is constructed, before SetUp reloads the asset. That works
// because the reload replaces the contents in place and the reference stays valid.
class ManagerVarsAsset : public ::testing::Test {
  protected:
    void SetUp() override { ManagerVars::ReloadForTests(); }
    const ManagerVars& vars = ManagerVars::GetManagerVars();
};

TEST_F(ManagerVarsAsset, LoadsWithoutAuthoringWarnings) {
    engine::LogCapture log;
    // SetUp has already loaded the asset before the log capture exists, so it is loaded again here
    // to catch its messages.
    ManagerVars::ReloadForTests();
    EXPECT_FALSE(log.Contains("code_Paramer"));
    EXPECT_FALSE(log.Contains("/messionSysetm"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(ManagerVarsAsset, IsOneSharedInstance) {
    ManagerVars& first = ManagerVars::GetManagerVars();
    // The authored value is remembered, not written as a number, so the test holds when the asset
    // is rebalanced.
    const int authoredCoins = first.playerConfig.coin;
    first.playerConfig.coin = authoredCoins + 777;
    first.gameType = GameType::SIEGE_GAME;
    ManagerVars& second = ManagerVars::GetManagerVars();
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(second.playerConfig.coin, authoredCoins + 777);
    EXPECT_EQ(second.gameType, GameType::SIEGE_GAME);

    ManagerVars::ReloadForTests();  // in place: references taken earlier stay valid
    EXPECT_EQ(&ManagerVars::GetManagerVars(), &first);
    EXPECT_EQ(first.playerConfig.coin, authoredCoins);
}

TEST_F(ManagerVarsAsset, SkinsHaveNamesPricesStatsAndTextures) {
    const auto& skins = vars.playerConfig.skinInfos;
    ASSERT_GE(skins.size(), 4u);
    std::set<std::string> textures;
    for (const auto& skin : skins) {
        EXPECT_FALSE(skin.name.empty());
        EXPECT_GE(skin.coinPay, 0);
        // The loader enforces the same 0..10 range for stats.
        for (int stat : {skin.bloodStength, skin.fitStength, skin.speedStength}) {
            EXPECT_GE(stat, 0);
            EXPECT_LE(stat, 10);
        }
        EXPECT_FALSE(skin.spriteMaritalTexture.Empty());
        textures.insert(skin.spriteMaritalTexture.Name());
    }
    // Wearing skin i unlocks the brute skill i, found by the skin's texture.
    EXPECT_EQ(textures.size(), skins.size());
    EXPECT_FALSE(skins[0].isLock);
    // The skin worn at the start must be the one that is unlocked.
    EXPECT_EQ(vars.playerConfig.nowUseMarital, skins[0].spriteMaritalTexture);
    for (std::size_t i = 1; i < skins.size(); ++i) EXPECT_TRUE(skins[i].isLock) << i;
}

TEST_F(ManagerVarsAsset, SkillTablesOfBothHeroesHaveIcons) {
    const auto& player = vars.playerConfig;
    ASSERT_GE(player.skillInfos_Hulk.size(), 4u);
    for (const auto* table :
         {&player.skillBase, &player.skillInfos, &player.skillBase_Hulk, &player.skillInfos_Hulk}) {
        ASSERT_FALSE(table->empty());
        for (const auto& skill : *table) EXPECT_FALSE(skill.skillSprite.Empty());
    }
    // The level-up panel offers the first locked special skill, so some must start locked.
    EXPECT_FALSE(player.skillInfos_Hulk[0].isLock);
    EXPECT_TRUE(player.skillInfos_Hulk[1].isLock);
    EXPECT_TRUE(player.skillInfos[1].isLock);
}

TEST_F(ManagerVarsAsset, ThresholdsAndHealth) {
    const auto& player = vars.playerConfig;
    EXPECT_GE(player.playerExpLvUp.size(), 10u);
    EXPECT_GE(player.playerCirValueLvUp.size(), 5u);
    EXPECT_GT(player.defcultHP, 0);
    EXPECT_EQ(player.HP, player.defcultHP);
}

TEST_F(ManagerVarsAsset, SoundTableHasOneEntryForEverySoundType) {
    // Counts entries per type value, 0..34. A missing type ends at 0 and a duplicated one at 2,
    // and both fail the final loop. The range assertions come first because the value is used as
    // an index.
    std::vector<int> entries(35, 0);
    for (const auto& info : vars.audioConFig.audioInfo) {
        const int type = static_cast<int>(info.audioType);
        ASSERT_GE(type, 0);
        ASSERT_LT(type, 35);
        ++entries[type];
        // Emptiness and type must agree in both directions: None has no clip, and any other type
        // must name one.
        EXPECT_EQ(info.audioClip.Empty(), info.audioType == SoundType::None) << type;
    }
    for (int type = 0; type < 35; ++type) EXPECT_EQ(entries[type], 1) << "SoundType " << type;
}

TEST_F(ManagerVarsAsset, MissionLevelsAndAchievementsHaveTexts) {
    ASSERT_GE(vars.messionLevelConfigs.size(), 6u);
    for (const auto& level : vars.messionLevelConfigs) {
        EXPECT_FALSE(level.levelShow.empty());
        EXPECT_FALSE(level.levelInfoShow.empty());
        EXPECT_GT(level.rewardCount, 0);
    }
    // Three is also the loader's minimum, and the archive tests store three achievement flags.
    ASSERT_GE(vars.achievementInfos.size(), 3u);
    for (const auto& achievement : vars.achievementInfos) {
        EXPECT_FALSE(achievement.achievenmentInfo.empty());
        EXPECT_FALSE(achievement.isFinish);
        EXPECT_FALSE(achievement.isGet);
    }
    EXPECT_FALSE(vars.gameConfig.gameVersion.empty());
}

TEST_F(ManagerVarsAsset, StoryLevelsZeroToFourCanFinish) {
    ASSERT_GE(vars.messionSysetm.size(), 5u);
    std::set<MessionType> kinds;
    // This looks at the whole step table, including steps that no story level uses.
    for (const auto& step : vars.messionCode) kinds.insert(step.messionType);
    EXPECT_EQ(kinds.size(), 7u) << "every step kind has an authored step";

    for (std::size_t level = 0; level < 5; ++level) {
        const auto& steps = vars.messionSysetm[level].messionCode;
        ASSERT_FALSE(steps.empty()) << level;
        for (int index : steps) {
            // at() throws on a bad index, so a wrong step number fails the test instead of reading
            // outside the table.
            const auto& step = vars.messionCode.at(index);
            EXPECT_FALSE(step.messionInfo.empty());
            // A jeep-only step has no completion rule, so no level may use it.
            EXPECT_NE(step.messionType, MessionType::击杀吉普车) << "level " << level;
            if (MessionTypeReadsEnemyCounts(step.messionType)) {
                const auto counts = ParseMessionEnemyCounts(step.code_Paramer);
                // Must stop here on a parse failure, since the lines below dereference the
                // optional.
                ASSERT_TRUE(counts) << step.code_Paramer;
                // One count per enemy kind, in the order of the spawner's columns: soldier,
                // rocket soldier, armoured car, helicopter, tank.
                ASSERT_GE(counts->size(), 5u) << step.code_Paramer;
                const auto kills = [&](std::size_t kind) { return (*counts)[kind] > 0; };
                // The mixed kinds need a positive count in both columns. For example 3~0~1~0~0
                // passes here, while 3~0~0~0~1 fails because column 2, the armoured car, is zero.
                if (step.messionType == MessionType::击杀吉普车与普通敌人) {
                    EXPECT_TRUE(kills(0) && kills(2)) << step.code_Paramer;
                }
                if (step.messionType == MessionType::击杀坦克与普通敌人) {
                    EXPECT_TRUE(kills(0) && kills(4)) << step.code_Paramer;
                }
                if (step.messionType == MessionType::摧毁车辆) {
                    EXPECT_TRUE(kills(2)) << step.code_Paramer;
                }
            }
        }
        // The first step's parameter must read as a position such as "1,0,2". Moving a kill step
        // to the front of a level breaks this.
        EXPECT_TRUE(ParseMessionPosition(vars.messionCode.at(steps.front()).code_Paramer))
            << "level " << level << " starts by placing its target";
    }
}

}  // namespace
