#pragma once
// A hero with plenty of HP and level-ups out of reach, for enemies built in code beside it and
// stepped at 60 frames a second.

#include <cmath>

#include "core/game_manager.h"
#include "enemies/enemies_components.h"
#include "modes/modes_components.h"
#include "platform/engine/registry.h"
#include "tests/core/core_fixture.h"

namespace enemytest {

class EnemyTest : public coretest::CoreTest {
  protected:
    EnemyTest() {
        RegisterEnemiesComponents(engine::Registry::Global());
        RegisterModesComponents(engine::Registry::Global());
        Vars().playerConfig.HP = Vars().playerConfig.defcultHP = 1000;
        Vars().playerConfig.playerExp = 0;
        Vars().playerConfig.playerCirValue = 0;
        Vars().playerConfig.playerCirValueLvUp = {1000, 2000};
        Vars().playerConfig.playerExpLvUp = {1000, 2000};
        hero_ = world().CreateObject("Hero");
        hero_->SetTag("Player");
        game().SetPlayer(hero_);
    }

    BaseMonoManager::GameManager& game() { return *BaseMonoManager::GameManager::Instance(); }
    int HeroHP() const { return Vars().playerConfig.HP; }
    engine::SceneObject* Hero() const { return hero_; }
    void Seconds(float seconds) { Frames(static_cast<int>(std::lround(seconds * 60.0f))); }

  private:
    engine::SceneObject* hero_ = nullptr;
};

}  // namespace enemytest
