/*
 * Sets off blasts among tagged targets and buildings and reads back who was hit, how often and how
 * hard. The first test builds its blast by hand; the next two instantiate prefabs from the asset
 * directory, so they also depend on the values stored there. Blast hits arrive as the world steps,
 * so frames must run before a result is read. The last test covers an effect that hides itself for
 * a time.
 */
#include "enemies/effect_ctrl.h"

#include <gtest/gtest.h>

#include "enemies/building_ctrl.h"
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
    // 4 deep around z = 6, the wall starts at z = 4, inside the 5 m sphere centred at z = 0.
    wall->size = {10, 10, 4};
    engine::PhysicsWorld::Of(world()).Add(*wall);
    DamageLog* walls = building->AddComponent<DamageLog>();
    Frames(2);

    engine::SceneObject* blast = world().CreateObject("FX_RocketBlast");
    blast->Transform().SetPosition({0, 1, 0});
    auto* area = blast->AddComponent<engine::SphereCollider>();
    area->isTrigger = true;
    area->radius = 5.0f;
    // Added again because the radius was set after the collider was enabled; this rebuilds the
    // shape with it.
    engine::PhysicsWorld::Of(world()).Add(*area);
    blast->AddComponent<EffectCtrl>()->idamage = 50;
    Frames(3);

    EXPECT_EQ(enemy->hits, std::vector<int>{50});
    EXPECT_EQ(vehicle->hits, std::vector<int>{50});
    // A single hit of twice idamage, 2 x 50, not two hits of 50.
    EXPECT_EQ(car->hits, std::vector<int>{100});
    EXPECT_TRUE(hero->hits.empty());
    EXPECT_TRUE(far->hits.empty());
    EXPECT_EQ(walls->broken, 1);
    EXPECT_TRUE(walls->hits.empty());
}

TEST_F(BlastTest, TheShippedBlastsHitOnlyWhileTheyGoOff) {
    engine::SetAssetRoot(HEROCITY_ASSET_DIR);
    // 10 m deep around z = 8, the tower has its front face at z = 3, right where the blasts go
    // off.
    Building tower = MakeBuilding({0, 0, 8});
    Frames(1);
    struct Case {
        const char* blast;
        glm::vec3 enemyAt;  // within reach of a blast at (0, 1, 3)
        float lifetime;     // the rocket removes its blast itself
    };
    for (const Case& c : {Case{"PreFabs/FX_RocketBlast", {0, 0, 2}, 0.15f},
                          Case{"PreFabs/FX_Explosion", {4, 0, 3}, 0.0f},
                          Case{"PreFabs/FX_ExplosionSmall", {-2, 0, 3}, 0.0f}}) {
        SCOPED_TRACE(c.blast);
        // Read afresh for each blast, since the one tower keeps its damage from case to case;
        // three hits stay short of the nine that fell it.
        const int blood = tower.ctrl->blood;
        DamageLog* near = Target("Enemy", c.enemyAt);
        Frames(1);
        engine::SceneObject* blast = world().Instantiate(c.blast, {0, 1, 3}, glm::quat(1, 0, 0, 0));
        ASSERT_NE(blast, nullptr);
        if (c.lifetime > 0) world().Destroy(blast, c.lifetime);
        Seconds(0.1f);
        EXPECT_EQ(near->hits, std::vector<int>{50});
        EXPECT_EQ(tower.ctrl->blood, blood - BuildingCtrl::kHitDamage) << "the building's hit";
        // What comes in after the blast has gone off takes nothing.
        DamageLog* late = Target("Enemy", {20, 0, 0});
        Seconds(0.3f);
        // Moved in 0.4 s after the blast began, to the very spot where the other target took 50.
        late->Transform().SetPosition(c.enemyAt);
        Seconds(0.2f);
        EXPECT_TRUE(late->hits.empty());
        world().Destroy(&near->Object());
        world().Destroy(&late->Object());
        Seconds(2.5f);
    }
}

TEST_F(BlastTest, ABlastHitsABuildingOnceThoughOtherHitsShakeItMeanwhile) {
    engine::SetAssetRoot(HEROCITY_ASSET_DIR);
    Building tower = MakeBuilding({0, 0, 8});
    Frames(1);
    // A blast that stays (its rocket would remove it) while other hits shake the building:
    // each shake builds the building's collider again at its new scale.
    ASSERT_NE(world().Instantiate("PreFabs/FX_RocketBlast", {0, 1, 3}, glm::quat(1, 0, 0, 0)),
              nullptr);
    // Five messages and one blast make six hits, below the nine that would bring the tower down
    // and refill its blood, which would spoil the sum checked below.
    for (int i = 0; i < 5; ++i) {
        Seconds(0.5f);
        tower.root->SendMessage("Broken");
        Seconds(0.5f);
    }
    EXPECT_EQ(tower.ctrl->blood, BuildingCtrl::kFullBlood - 6 * BuildingCtrl::kHitDamage);
}

TEST_F(BlastTest, AnEffectSwitchesItselfOffAndComesBackTenSecondsLater) {
    engine::SceneObject* fx = world().CreateObject("FX");
    fx->AddComponent<EffectThing>();
    fx->SendMessage("OnEvc");
    EXPECT_FALSE(fx->ActiveSelf());
    // The ten seconds run on although the object is inactive; 9.9 s and then 0.2 s more bracket
    // the return.
    Seconds(9.9f);
    EXPECT_FALSE(fx->ActiveSelf());
    Seconds(0.2f);
    EXPECT_TRUE(fx->ActiveSelf());
}

}  // namespace
}  // namespace spawnertest
