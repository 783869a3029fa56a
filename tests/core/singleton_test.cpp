/*
 * Checks how manager singletons are found, created and kept across scene loads, using two small
 * manager types. The fixture registers both types by name, which lets the JSON scenes name them as
 * components. A test writes its scene asset, loads it, then asks Instance() and tells by the
 * object's name whether it got the scene's own manager or one made on demand.
 */
#include <gtest/gtest.h>

#include <type_traits>

#include "core/base_mono_manager.h"
#include "core/game_manager.h"
#include "tests/core/core_fixture.h"

namespace CoreTestManagers {

// A persistent manager: it keeps the base creation hook.
class Radio : public BaseMonoManger<Radio> {};

// A manager of its scene: its own creation hook, not the base one.
class Board : public BaseMonoManager::BaseMonoManger<Board> {
  public:
    void Awake() override {}
};

}  // namespace CoreTestManagers

namespace coretest {
namespace {

using CoreTestManagers::Board;
using CoreTestManagers::Radio;

// Radio derives through the global name and Board through the namespaced one, so the build must
// stop if the spellings ever become different templates.
static_assert(std::is_same_v<BaseMonoManger<Radio>, BaseMonoManager::BaseMonoManger<Radio>>);
static_assert(
    std::is_same_v<Modularity::BaseManager<Radio>, BaseMonoManager::BaseMonoManger<Radio>>);

class SingletonTest : public CoreTest {
  protected:
    // The fixture is constructed anew for each test, so the same names are registered repeatedly
    // within one process.
    SingletonTest() {
        engine::Registry::Global().Register<Radio>("CoreTestManagers.Radio");
        engine::Registry::Global().Register<Board>("CoreTestManagers.Board");
    }
};

TEST_F(SingletonTest, InstanceCreatesOneObjectNamedAfterTheType) {
    Radio* radio = Radio::Instance();
    ASSERT_NE(radio, nullptr);
    EXPECT_EQ(radio->Object().Name(), "CoreTestManagers.Radio");
    EXPECT_EQ(Radio::Instance(), radio);
    EXPECT_TRUE(radio->Object().IsPersistent());

    auto* game = BaseMonoManager::GameManager::Instance();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->Object().Name(), "BaseMonoManager.GameManager");
    EXPECT_EQ(BaseMonoManager::GameManager::Instance(), game);
    EXPECT_FALSE(game->Object().IsPersistent());
}

// The Board sits on a child of Holder, so the search has to reach below the root objects. A Board
// made on demand would not be called BoardHere.
TEST_F(SingletonTest, InstanceFindsTheOneInTheScene) {
    WriteAsset("scenes/Menu.json", R"({"objects": [
        {"name": "Holder", "children": [
            {"name": "BoardHere", "components": [{"type": "CoreTestManagers.Board"}]}]}]})");
    world().LoadSceneNow("Menu");
    Board* board = Board::Instance();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->Object().Name(), "BoardHere");
}

TEST_F(SingletonTest, PersistentManagerSurvivesLoadsAndALaterCopyDestroysItself) {
    Radio* radio = Radio::Instance();
    WriteAsset("scenes/Next.json", R"({"objects": [
        {"name": "SecondRadio", "components": [{"type": "CoreTestManagers.Radio"}]},
        {"name": "Other"}]})");
    world().LoadSceneNow("Next");
    // The second Radio is looked for only after a frame has run, so its removal need not finish
    // inside the load.
    Frames(1);
    EXPECT_EQ(Radio::Instance(), radio);
    EXPECT_EQ(world().Find("SecondRadio"), nullptr);
    EXPECT_NE(world().Find("Other"), nullptr);
    // The survivor still bears the type's name, which shows that the first Radio was kept and not
    // the scene's copy.
    EXPECT_NE(world().Find("CoreTestManagers.Radio"), nullptr);
}

TEST_F(SingletonTest, SceneManagerGoesWithItsSceneAndTheNextSceneServes) {
    WriteAsset(
        "scenes/A.json",
        R"({"objects": [{"name": "BoardA", "components": [{"type": "CoreTestManagers.Board"}]}]})");
    WriteAsset(
        "scenes/B.json",
        R"({"objects": [{"name": "BoardB", "components": [{"type": "CoreTestManagers.Board"}]}]})");
    world().LoadSceneNow("A");
    EXPECT_EQ(Board::Instance()->Object().Name(), "BoardA");
    world().LoadSceneNow("B");
    EXPECT_EQ(Board::Instance()->Object().Name(), "BoardB");
}

}  // namespace
}  // namespace coretest
