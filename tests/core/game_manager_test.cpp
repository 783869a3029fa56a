/*
 * Drives GameManager through coins, experience, damage, target lists, unlocks and archive storage.
 * The fixture fills the tables behind Vars() with small known values, the tests call the manager,
 * and the results are read back from those tables, from the event counters or from the stored
 * archive string. Creating the manager reads the archive, so a test that needs one writes it
 * before the Instance() call that creates the manager. Destroying an object is followed by
 * Frames(1), so the removal has taken effect before the manager is asked again.
 */
#include "core/game_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/core/core_fixture.h"

namespace CoreTestParts {

// Stands in for a wingman: counts the hits it takes.
class Shield : public engine::Component {
  public:
    std::vector<int> hits;
    void BeAttack(int damage) { hits.push_back(damage); }
    // Binds the method to its name, so code that does not know the Shield type can reach it by
    // that name.
    static void Describe(engine::TypeBuilder<Shield>& t) {
        t.Method("BeAttack", &Shield::BeAttack);
    }
};

}  // namespace CoreTestParts

namespace coretest {
namespace {

using BaseMonoManager::GameManager;
using CoreTestParts::Shield;

// Counts the bus notifications that the panels react to.
struct Panels {
    int levelUps = 0;
    int gameOvers = 0;
    void OnLevelUp() { ++levelUps; }
    void OnGameOver() { ++gameOvers; }
};

// The table sizes matter to the archive tests: four skins, four brute skills and three
// achievements fit the stored groups of 4, 4 and 3 flags. Changing a size here changes the
// expected strings below.
class GameManagerTest : public CoreTest {
  protected:
    GameManagerTest() {
        auto& player = Vars().playerConfig;
        player.skinInfos.assign(4, {});
        player.skillInfos_Hulk.assign(4, {});
        player.skillInfos.assign(2, {});
        Vars().achievementInfos.assign(3, {});
        for (auto& skin : player.skinInfos) skin.isLock = true;
        for (auto& skill : player.skillInfos_Hulk) skill.isLock = true;
        for (auto& skill : player.skillInfos) skill.isLock = true;
        Vars().signConfig = {};
        player.coin = 0;
        player.maxMessionLevel = 0;
        player.defcultHP = 100;
        player.HP = 100;
        player.playerExpLvUp = {100, 200};
        player.playerCirValueLvUp = {10, 20};
        // The bus is given the address of panels, so that member must be alive whenever either
        // event is raised.
        EventCenter::AddListener(EventCentType::LevelUP, &panels, &Panels::OnLevelUp);
        EventCenter::AddListener(EventCentType::GameOver, &panels, &Panels::OnGameOver);
    }

    GameManager& Manager() { return *GameManager::Instance(); }

    engine::SceneObject* Place(const char* name, glm::vec3 position) {
        engine::SceneObject* object = world().CreateObject(name);
        object->Transform().SetPosition(position);
        return object;
    }

    Panels panels;
};

TEST_F(GameManagerTest, InitGameStartsFromZeroKeepingProgress) {
    auto& player = Vars().playerConfig;
    Vars().gameType = GameType::SIEGE_GAME;
    player.HP = 3;
    player.playerLv = 1;
    player.playerExp = 50;
    player.playerCirLv = 1;
    player.playerCirValue = 7;
    player.coin = 40;
    Manager().InitGame();
    EXPECT_EQ(Manager().GameMode, GameType::SIEGE_GAME);
    EXPECT_EQ(player.HP, 100);
    EXPECT_EQ(player.playerLv + player.playerExp + player.playerCirLv + player.playerCirValue, 0);
    EXPECT_EQ(player.coin, 40);
}

// A refused payment leaves the balance alone: 99 - 100 fails and 99 stays. After one more coin,
// 100 - 100 succeeds, so spending down to exactly zero is allowed.
TEST_F(GameManagerTest, CoinsChangeOnlyWhenAffordable) {
    Vars().playerConfig.coin = 99;
    EXPECT_FALSE(Manager().GetCoin(-100));
    EXPECT_EQ(Manager().GetCoin(), 99);
    EXPECT_TRUE(Manager().GetCoin(1));
    EXPECT_TRUE(Manager().GetCoin(-100));
    EXPECT_EQ(Manager().GetCoin(), 0);
}

// With thresholds {100, 200}, 250 points pass the first one and leave 150. Another 50 reach 200,
// which announces again, but the level stays at the last index, 1, and the points return to 0.
// Crime differs at its last level: 25 is held at the threshold 20 instead of being reset.
TEST_F(GameManagerTest, ExperienceAnnouncesEachLevelAndCrimeAnnouncesNothing) {
    engine::LogCapture log;
    Manager().ExpChange(250);
    EXPECT_EQ(panels.levelUps, 1);
    Manager().ExpChange(50);
    EXPECT_EQ(panels.levelUps, 2);
    EXPECT_EQ(Vars().playerConfig.playerLv, 1);
    EXPECT_EQ(Vars().playerConfig.playerExp, 0);
    Manager().ExpChange(10);
    EXPECT_EQ(panels.levelUps, 2);
    EXPECT_TRUE(log.Contains("升级"));

    Manager().CirValeChange(10);
    Manager().CirValeChange(25);
    EXPECT_EQ(Vars().playerConfig.playerCirLv, 1);
    EXPECT_EQ(Vars().playerConfig.playerCirValue, 20);
    EXPECT_TRUE(log.Contains("罪恶值升级"));
    EXPECT_EQ(panels.levelUps, 2);
}

// Positive amounts are damage and negative ones healing. Healing stops at defcultHP (100) and
// damage at 0, and a hit taken at 0 raises GameOver again, hence two events.
TEST_F(GameManagerTest, DamageEndsTheGameAtZeroOnEveryHit) {
    engine::LogCapture log;
    Manager().HPChange(-1000);
    EXPECT_EQ(Vars().playerConfig.HP, 100);
    EXPECT_EQ(panels.gameOvers, 0);
    Manager().HPChange(1000);
    EXPECT_EQ(Vars().playerConfig.HP, 0);
    Manager().HPChange(1);
    EXPECT_EQ(panels.gameOvers, 2);
    EXPECT_TRUE(log.Contains("GameOver"));
}

TEST_F(GameManagerTest, FirstLiveWingmanTakesTheHitsButNotTheHealing) {
    engine::Registry::Global().Register<Shield>("CoreTestParts.Shield");
    engine::SceneObject* gone = world().CreateObject("LostWingman");
    gone->AddComponent<Shield>();
    engine::SceneObject* wingman = world().CreateObject("Wingman");
    Shield* shield = wingman->AddComponent<Shield>();
    Manager().liaoJiList = {gone, wingman};
    // The destroyed wingman stays first in the list, so the manager has to pass over it to find
    // the live one.
    world().Destroy(gone);
    Frames(1);

    Vars().playerConfig.HP = 50;
    Manager().HPChange(5);
    Manager().HPChange(40);
    // The wingman receives 1 for each hit whatever its size: damage of 5 and 40 arrives as {1, 1},
    // and the player's HP stays at 50.
    EXPECT_EQ(shield->hits, (std::vector<int>{1, 1}));
    EXPECT_EQ(Vars().playerConfig.HP, 50);
    Manager().HPChange(-5);
    EXPECT_EQ(Vars().playerConfig.HP, 55);
    EXPECT_EQ(shield->hits.size(), 2u);
}

TEST_F(GameManagerTest, NearestEnemyKeepsListOrderOnTies) {
    Manager().SetPlayer(Place("Hero", {0, 0, 0}));
    engine::SceneObject* far = Place("Far", {30, 0, 0});
    engine::SceneObject* nearA = Place("NearA", {0, 0, 10});
    engine::SceneObject* nearB = Place("NearB", {-10, 0, 0});
    Manager().AddEnemy(far);
    Manager().AddEnemy(nearA);
    Manager().AddEnemy(nearB);
    // Adding an enemy twice must not duplicate it, so the list has three entries after four calls.
    Manager().AddEnemy(nearA);
    ASSERT_EQ(Manager().enemyList.size(), 3u);
    // GetEnemy also leaves enemyList sorted by distance. NearA and NearB are both 10 away and keep
    // the order in which they were added, which an unstable sort would not guarantee.
    EXPECT_EQ(Manager().GetEnemy(), nearA);
    EXPECT_EQ(Manager().enemyList[1], nearB);
    EXPECT_EQ(Manager().enemyList[2], far);

    Manager().RemoveEnemy(nearA);
    world().Destroy(nearB);
    Frames(1);
    EXPECT_EQ(Manager().GetEnemy(), far);
    Manager().RemoveEnemy(far);
    EXPECT_EQ(Manager().GetEnemy(), nullptr);
}

// The wreck is the nearer one, at 1 against 5, so it would win if destroyed cars still counted.
// The list sizes show that dead entries are dropped from carList too, not just skipped.
TEST_F(GameManagerTest, NearestCarSkipsDestroyedOnes) {
    Manager().SetPlayer(Place("Hero", {0, 0, 0}));
    engine::SceneObject* wreck = Place("Wreck", {1, 0, 0});
    engine::SceneObject* car = Place("Car", {5, 0, 0});
    Manager().AddCar(car);
    Manager().AddCar(wreck);
    world().Destroy(wreck);
    Frames(1);
    EXPECT_EQ(Manager().GetCar(), car);
    EXPECT_EQ(Manager().carList.size(), 1u);
    world().Destroy(car);
    Frames(1);
    EXPECT_EQ(Manager().GetCar(), nullptr);
    EXPECT_TRUE(Manager().carList.empty());
}

TEST_F(GameManagerTest, DesignatedTargetOnlyWhileItExists) {
    EXPECT_EQ(Manager().GetZhunXingEnemy(), nullptr);
    engine::SceneObject* boss = Place("Boss", {});
    Manager().outEnemy = boss;
    EXPECT_EQ(Manager().GetZhunXingEnemy(), boss);
    world().Destroy(boss);
    Frames(1);
    EXPECT_EQ(Manager().GetZhunXingEnemy(), nullptr);
}

// Valid ids are 0..3 for the brute and 0..1 for the other table, so 4 and -1 fall just outside and
// must change nothing.
TEST_F(GameManagerTest, SkillUnlocksIgnoreUnknownIds) {
    Manager().NewSkillUnlock_Hulk(3);
    Manager().NewSkillUnlock_Hulk(4);
    Manager().NewSkillUnlock_Iron(1);
    Manager().NewSkillUnlock_Iron(-1);
    EXPECT_FALSE(Vars().playerConfig.skillInfos_Hulk[3].isLock);
    EXPECT_TRUE(Vars().playerConfig.skillInfos_Hulk[2].isLock);
    EXPECT_FALSE(Vars().playerConfig.skillInfos[1].isLock);
    EXPECT_TRUE(Vars().playerConfig.skillInfos[0].isLock);
}

// Groups are split by '_' and fields by '-': skin locks, sign-in state with day and count, brute
// skill locks, coins with the highest mission level, and achievement isGet flags. The day uses ':'
// because '-' would split it.
constexpr const char* kStored =
    "True-True-True-True_False-2023:12:31-7_True-True-True-True_250-4_False-True-False";

TEST_F(GameManagerTest, RestoresWhenCreatedAndStoresWhenDisabled) {
    // First run: nothing stored, nothing restored; leaving stores a complete value.
    Vars().playerConfig.coin = 12;
    GameManager* first = GameManager::Instance();
    EXPECT_EQ(Vars().playerConfig.coin, 12);
    EXPECT_EQ(StoredArchive(), "");
    // Destroying the object disables the manager, which stores the archive. It also makes the next
    // Instance() call create a new manager, which restores.
    world().Destroy(&first->Object());
    Frames(1);
    EXPECT_EQ(StoredArchive(),
              "True-True-True-True_False--0_True-True-True-True_12-0_False-False-False");

    engine::Prefs::SetString("archiveSign", kStored);
    GameManager::Instance();
    EXPECT_EQ(Vars().playerConfig.coin, 250);
    EXPECT_EQ(Vars().playerConfig.maxMessionLevel, 4);
    EXPECT_TRUE(Vars().achievementInfos[1].isGet);
}

// The coin count changes before each event, so each expected fragment can only come from a fresh
// write, not from the previous one.
TEST_F(GameManagerTest, StoresOnPauseResumeAndQuit) {
    GameManager::Instance();
    Vars().playerConfig.coin = 1;
    world().SetApplicationPaused(true);
    EXPECT_NE(StoredArchive().find("_1-0_"), std::string::npos);
    Vars().playerConfig.coin = 2;
    world().SetApplicationPaused(false);
    EXPECT_NE(StoredArchive().find("_2-0_"), std::string::npos);
    Vars().playerConfig.coin = 3;
    world().Shutdown();
    EXPECT_NE(StoredArchive().find("_3-0_"), std::string::npos);
}

// The count "x" is unreadable and becomes 0 with one warning, while the skins and the day before
// it are kept. The absent groups keep the fixture's values, so SetAchive can write all five again.
TEST_F(GameManagerTest, DamagedArchiveRestoresItsGoodPartAndIsRewrittenWhole) {
    engine::LogCapture log;
    engine::Prefs::SetString("archiveSign", "False-False-False-False_True-2024:01:02-x");
    GameManager* manager = GameManager::Instance();
    EXPECT_FALSE(Vars().playerConfig.skinInfos[3].isLock);
    EXPECT_EQ(Vars().signConfig.signDay, "2024:01:02");
    EXPECT_EQ(Vars().signConfig.signDayCount, 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warn), 1);
    manager->SetAchive();
    EXPECT_EQ(
        StoredArchive(),
        "False-False-False-False_True-2024:01:02-0_True-True-True-True_0-0_False-False-False");
}

TEST_F(GameManagerTest, PurchaseInOneSceneIsKeptInTheNext) {
    WriteAsset("scenes/Menu.json", R"({"objects": [
        {"name": "GM", "components": [{"type": "BaseMonoManager.GameManager"}]}]})");
    WriteAsset("scenes/Game.json", R"({"objects": [
        {"name": "GM", "components": [{"type": "BaseMonoManager.GameManager"}]}]})");
    world().LoadSceneNow("Menu");
    Vars().playerConfig.coin = 500;
    ASSERT_TRUE(GameManager::Instance()->GetCoin(-300));
    // The skin is unlocked straight in the table with no store call after it, so the change must
    // survive one manager leaving and the next restoring. An archive from before the purchase
    // would lock the skin again.
    Vars().playerConfig.skinInfos[1].isLock = false;
    world().LoadSceneNow("Game");
    EXPECT_FALSE(Vars().playerConfig.skinInfos[1].isLock);
    EXPECT_EQ(GameManager::Instance()->GetCoin(), 200);
    // The name proves that the scene's own manager is in use, not one created on demand.
    EXPECT_EQ(GameManager::Instance()->Object().Name(), "GM");
}

TEST_F(GameManagerTest, MissionLevelCounterOutlivesTheScene) {
    // lv is static and outlives the manager, so it is reset at both ends to keep tests independent
    // of their order.
    GameManager::lv = 0;
    GameManager::Instance()->lv += 1;
    world().Destroy(&GameManager::Instance()->Object());
    Frames(1);
    EXPECT_EQ(GameManager::Instance()->lv, 1);
    GameManager::lv = 0;
}

}  // namespace
}  // namespace coretest
