#pragma once
// Small spawner scenes: a hero, stand-ins for the enemy components that the spawners
// configure, and soldier-like templates written into the test's assets folder.

#include <cmath>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "enemies/born_enemy_group.h"
#include "enemies/born_enemy_system.h"
#include "enemies/enemies_components.h"
#include "enemies/road_point.h"
#include "enemies/traffic_system_4.h"
#include "modes/modes_components.h"
#include "platform/engine/registry.h"
#include "platform/engine/type_builder.h"
#include "tests/core/core_fixture.h"

namespace SpawnerTest {

// The fields of the ground mover that the spawners set.
class GroundPosMove : public engine::Component {
  public:
    bool isMovePlayer = false;
    bool isActiveTracking = false;
    float hideDis = 0.0f;
    engine::Handle<engine::SceneObject> moveDirGroup;
    static void Describe(engine::TypeBuilder<GroundPosMove>& t) {
        t.Name("SpawnerTest.GroundPosMove");
        t.Field("isMovePlayer", &GroundPosMove::isMovePlayer)
            .Field("isActiveTracking", &GroundPosMove::isActiveTracking)
            .Field("hideDis", &GroundPosMove::hideDis)
            .Field("moveDirGroup", &GroundPosMove::moveDirGroup);
    }
};

// The soldier controller's spawner reference.
class SliodeEnemyCtrl : public engine::Component {
  public:
    engine::Handle<BornEnemySystem> bornEnemySystem;
    static void Describe(engine::TypeBuilder<SliodeEnemyCtrl>& t) {
        t.Name("SpawnerTest.SliodeEnemyCtrl");
        t.Field("bornEnemySystem", &SliodeEnemyCtrl::bornEnemySystem);
    }
};

// The soldier animator driver: its group reference and DesThis.
class SoldierEnemyAnimCtrl : public engine::Component {
  public:
    engine::Handle<BornEnemyGroup> bornEnemyGroup;
    static inline int desThisCalls = 0;
    void DesThis() {
        ++desThisCalls;
        GetWorld().Destroy(&Object());
    }
    static void Describe(engine::TypeBuilder<SoldierEnemyAnimCtrl>& t) {
        t.Name("SpawnerTest.SoldierEnemyAnimCtrl");
        t.Field("bornEnemyGroup", &SoldierEnemyAnimCtrl::bornEnemyGroup);
        t.Method("DesThis", &SoldierEnemyAnimCtrl::DesThis);
    }
};

}  // namespace SpawnerTest

namespace spawnertest {

using BaseMonoManager::GameManager;
using SpawnerTest::GroundPosMove;
using SpawnerTest::SliodeEnemyCtrl;
using SpawnerTest::SoldierEnemyAnimCtrl;

class SpawnerTestBase : public coretest::CoreTest {
  protected:
    SpawnerTestBase() {
        auto& registry = engine::Registry::Global();
        RegisterEnemiesComponents(registry);
        RegisterModesComponents(registry);
        registry.Register<GroundPosMove>();
        registry.Register<SliodeEnemyCtrl>();
        registry.Register<SoldierEnemyAnimCtrl>();
        SoldierEnemyAnimCtrl::desThisCalls = 0;
        WriteEnemy("Test/Soldier", "Soldier", R"({"type": "SpawnerTest.GroundPosMove"},
            {"type": "SpawnerTest.SliodeEnemyCtrl"}, {"type": "SpawnerTest.SoldierEnemyAnimCtrl"},
            {"type": "ArticalTag"})");
        WriteEnemy("Test/Car", "Car", R"({"type": "SpawnerTest.GroundPosMove"})");
        WriteEnemy("Test/Heli", "Heli", "");
        WriteEnemy("Test/Tank", "Tank", R"({"type": "SpawnerTest.GroundPosMove"})");
        Vars().playerConfig.playerCirValueLvUp = {10, 20, 30, 40, 50, 60};
        game().GameMode = GameType::GTA_GAME;
        hero_ = world().CreateObject("Hero");
        hero_->SetTag("Player");
        game().SetPlayer(hero_);
    }

    GameManager& game() { return *GameManager::Instance(); }
    int& crimeLevel() { return Vars().playerConfig.playerCirLv; }
    engine::SceneObject& hero() { return *hero_; }

    /// Runs frames covering `seconds` of game time.
    void Seconds(float seconds) { Frames(static_cast<int>(std::lround(seconds * 60.0f))); }

    /// A template whose root is named `name` and carries `components` (JSON list items).
    void WriteEnemy(const std::string& path, const std::string& name,
                    const std::string& components) {
        WriteAsset("templates/" + path + ".json", R"({"object": {"name": ")" + name +
                                                      R"(", "tag": "Enemy", "components": [)" +
                                                      components + "]}}");
    }

    /// A road point at a position, below `parent`; with a renderer when it may be seen.
    RoadPoint* AddRoadPoint(engine::SceneObject* parent, glm::vec3 position, bool visual);

    /// Objects in the world named `name`, in hierarchy order.
    std::vector<engine::SceneObject*> Named(const std::string& name);

  private:
    engine::SceneObject* hero_ = nullptr;
};

}  // namespace spawnertest
