/*
 * Checks that the pool fills itself from a template on demand, hands out inactive objects and
 * takes them back. The template table in Vars() is set before the first request, because an empty
 * queue is refilled from it. The second test covers a kind without a template and a return to a
 * kind without a queue.
 */
#include "core/game_object_pool.h"

#include <gtest/gtest.h>

#include "tests/core/core_fixture.h"

namespace coretest {
namespace {

class GameObjectPoolTest : public CoreTest {
  protected:
    GameObjectPool& Pool() { return *world().CreateObject("Pool")->AddComponent<GameObjectPool>(); }
};

TEST_F(GameObjectPoolTest, RefillsTenInactiveCopiesUnderThePool) {
    WriteAsset("templates/Pool/Ball.json", R"({"object": {"name": "Ball"}})");
    Vars().gameObjectPoolRes = {{PoolGameType::NONE, engine::TemplateRef("Pool/Ball")}};
    GameObjectPool& pool = Pool();
    engine::SceneObject* ball = pool.GetGameObjectInPool(PoolGameType::NONE);
    ASSERT_NE(ball, nullptr);
    EXPECT_FALSE(ball->ActiveSelf());
    EXPECT_EQ(ball->Parent(), &pool.Object());
    // The refill makes ten copies and one is handed out, leaving nine.
    EXPECT_EQ(pool._gamePools[PoolGameType::NONE].size(), 9u);

    // Returned objects go back inactive and come out first-in, first-out.
    ball->SetActive(true);
    pool.AddPoolGameObject(PoolGameType::NONE, ball);
    EXPECT_FALSE(ball->ActiveSelf());
    EXPECT_EQ(pool._gamePools[PoolGameType::NONE].size(), 10u);
    // The returned ball queues behind the nine others, so the next object is a different one.
    EXPECT_NE(pool.GetGameObjectInPool(PoolGameType::NONE), ball);
}

TEST_F(GameObjectPoolTest, MissingTemplateWarnsTenTimesAndGivesNothing) {
    Vars().gameObjectPoolRes.clear();
    GameObjectPool& pool = Pool();
    engine::LogCapture log;
    EXPECT_EQ(pool.GetGameObjectInPool(PoolGameType::NONE), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Warn), 10);
    EXPECT_TRUE(log.Contains("对象[NONE]为空"));

    // An object handed to a pool kind that has no entry is only deactivated.
    GameObjectPool& other = Pool();
    engine::SceneObject* loose = world().CreateObject("Loose");
    other.AddPoolGameObject(PoolGameType::NONE, loose);
    EXPECT_FALSE(loose->ActiveSelf());
    EXPECT_TRUE(other._gamePools.empty());
}

}  // namespace
}  // namespace coretest
