#include "enemies/born_enemy_system.h"

#include <gtest/gtest.h>

#include <array>

#include "core/run_config.hpp"
#include "modes/for_ever_ctrl.h"
#include "platform/render/components/camera.h"
#include "tests/enemies/spawner_fixture.h"

namespace spawnertest {
namespace {

// Quotas of one row by kind: soldier, rocket soldier, armoured car, helicopter, tank.
using Quotas = std::array<int, 5>;

// The crime-level spawner with its entry-point chooser over one unseen road point 20 ahead
// of the hero, and a main camera at the hero looking along +z.
class BornEnemySystemTest : public SpawnerTestBase {
  protected:
    BornEnemySystemTest() {
        engine::SceneObject* eye = world().CreateObject("Main Camera");
        eye->SetTag("MainCamera");
        eye->AddComponent<engine::Camera>();

        engine::SceneObject* roads = world().CreateObject("Roads");
        AddRoadPoint(roads, {0, 0, 20}, false);
        engine::SceneObject* entry = world().CreateObject("Entry");
        chooser = entry->AddComponent<TrafficSystem_4>();
        chooser->bornTraffic = roads;

        holder = world().CreateObject("BornEnemySystem");
        holder->SetActive(false);  // filled in before its Awake, as a scene load would
        spawner = holder->AddComponent<BornEnemySystem>();
        spawner->bornEnemyTrans = chooser;
        for (int level = 1; level <= 5; ++level) {
            BornEnemySystem::BornEnemyInfo row;
            row.guiltyLv = level;
            for (const char* name : {"Test/Soldier", "", "Test/Car", "Test/Heli", "Test/Tank"}) {
                row.bornE.push_back({"", name, 0, {}});
            }
            spawner->enemysInfo.bornEnemyInfo.push_back(row);
        }
    }

    void SetRow(int level, Quotas quotas) {
        auto& cells = spawner->enemysInfo.bornEnemyInfo[level - 1].bornE;
        for (size_t k = 0; k < quotas.size(); ++k) cells[k].enemyTypeIndex = quotas[k];
    }
    // Activates the spawner and raises the crime level to `level` once its first pass has
    // reset it (0.5 s), then runs until its first pass has spawned (a rise is seen within 2 s
    // of polling and acted on 2 s later).
    void StartAtLevel(int level) {
        holder->SetActive(true);
        Seconds(0.6f);
        crimeLevel() = level;
        Seconds(4.5f);
    }
    size_t Live(const SpawnList& list) {
        size_t n = 0;
        for (const auto& h : list) n += h ? 1 : 0;
        return n;
    }

    TrafficSystem_4* chooser = nullptr;
    engine::SceneObject* holder = nullptr;
    BornEnemySystem* spawner = nullptr;
};

TEST_F(BornEnemySystemTest, QuotaPassAtLevelOneAndReplacementAfterAKill) {
    SetRow(1, {3, 0, 0, 0, 0});
    holder->SetActive(true);
    Seconds(0.6f);
    EXPECT_EQ(crimeLevel(), 0) << "every visit starts at crime level 0";
    crimeLevel() = 1;
    Seconds(1.3f);
    EXPECT_TRUE(Named("Soldier").empty()) << "a rise is acted on 2 s after it is seen";
    Seconds(3.2f);

    const auto soldiers = Named("Soldier");
    ASSERT_EQ(soldiers.size(), 3u);
    EXPECT_EQ(spawner->enemysInfo.normalEnemyList.size(), 3u);
    for (engine::SceneObject* s : soldiers) {
        EXPECT_EQ(s->Transform().Position(), glm::vec3(0, 1, 20)) << "the entry point, 1 up";
        const auto* move = s->GetComponent<GroundPosMove>();
        EXPECT_TRUE(move->isMovePlayer);
        EXPECT_EQ(move->hideDis, 50.0f);
        EXPECT_EQ(s->GetComponent<SliodeEnemyCtrl>()->bornEnemySystem.Get(), spawner);
    }
    EXPECT_EQ(spawner->BornEnemyPoint(), chooser->outPoint.Get());

    // A kill frees a slot; the spawner refills it on its next pass, 5 s later, not before.
    world().Destroy(soldiers[0]);
    Seconds(1.0f);
    EXPECT_EQ(Named("Soldier").size(), 2u);
    EXPECT_EQ(Live(spawner->enemysInfo.normalEnemyList), 2u);
    Seconds(4.5f);
    EXPECT_EQ(Named("Soldier").size(), 3u);
    EXPECT_EQ(spawner->enemysInfo.normalEnemyList.size(), 3u) << "nothing gone stays listed";
}

TEST_F(BornEnemySystemTest, NoVehiclesWhileTheHeroFlies) {
    SetRow(2, {1, 0, 1, 1, 1});
    game().SetIsFly(true);
    StartAtLevel(2);
    EXPECT_EQ(Named("Soldier").size(), 1u);
    EXPECT_EQ(Named("Heli").size(), 1u);
    EXPECT_TRUE(Named("Car").empty());
    EXPECT_TRUE(Named("Tank").empty());

    game().SetIsFly(false);
    Seconds(5.0f);
    ASSERT_EQ(Named("Car").size(), 1u);
    ASSERT_EQ(Named("Tank").size(), 1u);
    // Vehicles come in behind the camera's line of sight (the camera looks along +z).
    EXPECT_EQ(Named("Car")[0]->Transform().Position(), glm::vec3(0, 6, 10));
    EXPECT_EQ(Named("Heli")[0]->Transform().Position(), glm::vec3(0, 16, -80));
    EXPECT_EQ(Named("Car")[0]->GetComponent<GroundPosMove>()->hideDis, 50.0f);
    EXPECT_EQ(spawner->enemysInfo.armoredCarList.size(), 1u);
    EXPECT_EQ(spawner->enemysInfo.tankeList.size(), 1u);
}

TEST_F(BornEnemySystemTest, ALaunchCrimeLevelIsWhereTheFirstPassStarts) {
    struct Restore {
        ~Restore() { RunConfig::Get().crimeLevel = 0; }
    } restore;
    RunConfig::Get().crimeLevel = 4;  // --crime 4
    SetRow(4, {0, 0, 0, 1, 0});
    holder->SetActive(true);
    Seconds(1.5f);  // a rise from level 0 would take more than 2 s to be acted on
    EXPECT_EQ(crimeLevel(), 4);
    EXPECT_EQ(Named("Heli").size(), 1u);
}

TEST_F(BornEnemySystemTest, NothingEntersBeforeTheChooserHasAPoint) {
    SetRow(5, {2, 0, 0, 0, 0});
    game().GameMode = GameType::SIEGE_GAME;
    holder->SetActive(true);
    Seconds(0.9f);
    EXPECT_FALSE(chooser->outPoint);
    EXPECT_TRUE(Named("Soldier").empty());
    Seconds(0.3f);  // the chooser's first pass at 1 s; the spawner is still testing
    EXPECT_EQ(Named("Soldier").size(), 2u);
}

TEST_F(BornEnemySystemTest, AMissingTemplateIsReportedOnceAndTheOtherKindsGoOn) {
    WriteEnemy("Test/Broken", "Broken", R"({"type": "NoSuchComponent"})");
    SetRow(1, {2, 0, 0, 1, 1});
    auto& cells = spawner->enemysInfo.bornEnemyInfo[0].bornE;
    cells[0].enemyType = "Test/Missing";
    cells[4].enemyType = "Test/Broken";
    engine::LogCapture log;
    StartAtLevel(1);
    Seconds(11.0f);  // two more passes

    EXPECT_EQ(Named("Heli").size(), 1u) << "play goes on";
    EXPECT_TRUE(spawner->enemysInfo.normalEnemyList.empty());
    int missing = 0;
    for (const std::string& line : log.Lines()) {
        if (line.find("BornEnemySystem") != std::string::npos &&
            line.find("Test/Missing") != std::string::npos) {
            ++missing;
        }
    }
    EXPECT_EQ(missing, 1);
    EXPECT_TRUE(log.Contains("Test/Broken"));
}

TEST_F(BornEnemySystemTest, ASpawnedEnemyWithoutTheExpectedComponentsIsNamedOnce) {
    SetRow(1, {0, 0, 0, 0, 2});
    WriteEnemy("Test/Bare", "Bare", "");
    spawner->enemysInfo.bornEnemyInfo[0].bornE[4].enemyType = "Test/Bare";
    engine::LogCapture log;
    StartAtLevel(1);
    EXPECT_EQ(Named("Bare").size(), 2u);
    int reports = 0;
    for (const std::string& line : log.Lines()) {
        if (line.find("\"Bare\" has no TankEnemyCtrl") != std::string::npos) ++reports;
    }
    EXPECT_EQ(reports, 1);
}

// The siege controller on the spawner's object.
class SiegeTest : public BornEnemySystemTest {
  protected:
    SiegeTest() {
        holder->AddComponent<ForEverCtrl>();
        SetRow(5, {1, 0, 0, 0, 0});
    }
};

TEST_F(SiegeTest, HoldsTheSpawnerAtTheTopRow) {
    game().GameMode = GameType::SIEGE_GAME;
    holder->SetActive(true);
    Frames(1);
    const auto& top = spawner->enemysInfo.bornEnemyInfo[4].bornE;
    EXPECT_EQ(top[0].enemyTypeIndex, 7);
    EXPECT_EQ(top[2].enemyTypeIndex, 3);
    EXPECT_EQ(crimeLevel(), 5);
    Seconds(2.0f);
    EXPECT_EQ(Named("Soldier").size(), 7u);
    EXPECT_EQ(Named("Car").size(), 3u);
    EXPECT_EQ(crimeLevel(), 5) << "the spawner forces the top level on each pass";

    // Clearing the crime level has no lasting effect.
    crimeLevel() = 0;
    const int value = Vars().playerConfig.playerCirValue;
    Seconds(5.0f);
    EXPECT_EQ(crimeLevel(), 5);
    EXPECT_EQ(Vars().playerConfig.playerCirValue, value + 300) << "one crime point a frame";
}

class SiegeOffTest : public SiegeTest, public ::testing::WithParamInterface<GameType> {};

TEST_P(SiegeOffTest, ChangesNothingInTheOtherModes) {
    game().GameMode = GetParam();
    Vars().playerConfig.playerCirValue = 0;
    holder->SetActive(true);
    Seconds(6.0f);
    EXPECT_EQ(spawner->enemysInfo.bornEnemyInfo[4].bornE[0].enemyTypeIndex, 1);
    EXPECT_EQ(spawner->enemysInfo.bornEnemyInfo[4].bornE[2].enemyTypeIndex, 0);
    EXPECT_EQ(crimeLevel(), 0);
    EXPECT_EQ(Vars().playerConfig.playerCirValue, 0);
    EXPECT_TRUE(Named("Soldier").empty());
}

INSTANTIATE_TEST_SUITE_P(FreeRoamAndMissions, SiegeOffTest,
                         ::testing::Values(GameType::GTA_GAME, GameType::MISSION_GAME));

}  // namespace
}  // namespace spawnertest
