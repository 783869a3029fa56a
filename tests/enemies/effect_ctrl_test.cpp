#include "enemies/effect_ctrl.h"

#include <gtest/gtest.h>

#include "enemies/effect_thing.h"
#include "tests/enemies/destruct_fixture.h"

namespace spawnertest {
namespace {

using BlastTest = DestructTest;

TEST_F(BlastTest, ABlastHitsWhatItReachesByTagAndCarsTwice) {
    DamageLog* enemy = Target("Enemy", {2, 0, 0});
    DamageLog* vehicle = Target("Vehicle", {0, 0, 2});
    DamageLog* car = Target("Car", {-2, 0, 0});
    DamageLog* hero = Target("Player", {0, 0, -2});
    DamageLog* far = Target("Enemy", {20, 0, 0});
    // A breakable building is a still collider: the blast must meet it all the same.
    engine::SceneObject* building = world().CreateObject("Building");
    building->SetTag("BuildingCanBroken");
    building->Transform().SetPosition({0, 0, 6});
    auto* wall = building->AddComponent<engine::BoxCollider>();
    wall->size = {10, 10, 4};
    engine::PhysicsWorld::Of(world()).Add(*wall);
    DamageLog* walls = building->AddComponent<DamageLog>();
    Frames(2);

    engine::SceneObject* blast = world().CreateObject("FX_RocketBlast");
    blast->Transform().SetPosition({0, 1, 0});
    auto* area = blast->AddComponent<engine::SphereCollider>();
    area->isTrigger = true;
    area->radius = 5.0f;
    engine::PhysicsWorld::Of(world()).Add(*area);
    blast->AddComponent<EffectCtrl>()->idamage = 50;
    Frames(3);

    EXPECT_EQ(enemy->hits, std::vector<int>{50});
    EXPECT_EQ(vehicle->hits, std::vector<int>{50});
    EXPECT_EQ(car->hits, std::vector<int>{100});
    EXPECT_TRUE(hero->hits.empty());
    EXPECT_TRUE(far->hits.empty());
    EXPECT_EQ(walls->broken, 1);
    EXPECT_TRUE(walls->hits.empty());
}

TEST_F(BlastTest, AnEffectSwitchesItselfOffAndComesBackTenSecondsLater) {
    engine::SceneObject* fx = world().CreateObject("FX");
    fx->AddComponent<EffectThing>();
    fx->SendMessage("OnEvc");
    EXPECT_FALSE(fx->ActiveSelf());
    Seconds(9.9f);
    EXPECT_FALSE(fx->ActiveSelf());
    Seconds(0.2f);
    EXPECT_TRUE(fx->ActiveSelf());
}

}  // namespace
}  // namespace spawnertest
