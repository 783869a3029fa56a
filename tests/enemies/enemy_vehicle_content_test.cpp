// The authored enemy vehicles that the crime-level spawner creates.
#include <gtest/gtest.h>

#include "app/register_game.h"
#include "enemies/artical_tag.h"
#include "enemies/ground_pos_move.h"
#include "enemies/jipu_car_enemy_ctrl.h"
#include "enemies/tank_enemy_ctrl.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/physics/collider.h"
#include "tests/core/core_fixture.h"

namespace vehicletest {
namespace {

// The asset directory and the component types are set up in the constructor, so both are in place
// before a test body calls Spawn. The tests read the real templates, which means that an edit to
// an asset can fail them without a code change.
class EnemyVehicleContentTest : public coretest::CoreTest {
  protected:
    EnemyVehicleContentTest() {
        engine::SetAssetRoot(HEROCITY_ASSET_DIR);
        app::RegisterGameComponents(engine::Registry::Global());
    }

    // A failed load is reported with its message but does not stop here, so callers assert on the
    // returned pointer before they use it. The object is placed at the origin with the identity
    // rotation, since glm::quat takes w first.
    engine::SceneObject* Spawn(const char* name) {
        std::string error;
        EXPECT_TRUE(world().LoadTemplate(name, &error)) << error;
        return world().Instantiate(name, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
    }
};

// What every enemy vehicle needs: tag, body, a vehicle-sized agent, a chasing driver of its
// kind that stops within the controller's band, the hidden HP bar, the damage effects.
void ExpectVehicle(engine::SceneObject* o, const VehicleEnemyCtrl& ctrl,
                   GroundPosMove::EnemyType kind) {
    EXPECT_EQ(o->Tag(), "Enemy") << "rounds and thrown props hit by tag";
    EXPECT_TRUE(o->GetComponent<ArticalTag>());
    EXPECT_TRUE(o->GetComponent<engine::BoxCollider>());
    const auto* agent = o->GetComponent<engine::NavMeshAgent>();
    // A failed ASSERT leaves only this function; the calling test carries on with its own checks.
    ASSERT_TRUE(agent);
    EXPECT_GE(agent->radius, 1.0f) << "a vehicle keeps its distance from other agents";
    const auto* mover = o->GetComponent<GroundPosMove>();
    ASSERT_TRUE(mover);
    EXPECT_EQ(mover->enemyType, kind);
    EXPECT_TRUE(mover->isMovePlayer) << "vehicles chase; they have no waypoints";
    // Together the two lines require fitArea.x <= trackingDis.y <= fitArea.y. With a band of 3 to
    // 5, a stopping distance of 4 passes, while at 6 the vehicle would halt too far away to shoot.
    EXPECT_LE(ctrl.fitArea.x, mover->trackingDis.y);
    EXPECT_GE(ctrl.fitArea.y, mover->trackingDis.y) << "it stops where it can fire";
    EXPECT_GT(ctrl.defaultHp, 0);
    ASSERT_TRUE(ctrl.hpCube);
    EXPECT_FALSE(ctrl.hpCube->Transform().Children().empty()) << "the fill";
    EXPECT_EQ(ctrl.hpCube->Transform().LocalScale(), glm::vec3(0.0f)) << "hidden";
    const engine::Transform* effects = o->Transform().Find("Expore");
    ASSERT_TRUE(effects);
    // The count is asserted because the effects are told apart by child index, so an added or
    // missing child would shift their meaning.
    ASSERT_EQ(effects->Children().size(), 3u) << "light, heavy, explosion";
    for (const engine::Transform* effect : effects->Children())
        EXPECT_FALSE(effect->Object().ActiveSelf()) << effect->Object().Name();
}

TEST_F(EnemyVehicleContentTest, TheArmouredCarAndTheTankHaveTheirParts) {
    engine::SceneObject* car = Spawn("PreFabs/Enemy/ArmoredCar");
    ASSERT_TRUE(car);
    const auto* gun = car->GetComponent<JiPuCarEnemyCtrl>();
    ASSERT_TRUE(gun);
    ExpectVehicle(car, *gun, GroundPosMove::EnemyType::JIPUCHE);
    ASSERT_TRUE(gun->fitCtrl) << "the gun fire, found by its path in the model";
    EXPECT_FALSE(gun->fitCtrl->ActiveSelf());

    engine::SceneObject* tank = Spawn("PreFabs/Enemy/Tank");
    ASSERT_TRUE(tank);
    const auto* cannon = tank->GetComponent<TankEnemyCtrl>();
    ASSERT_TRUE(cannon);
    ExpectVehicle(tank, *cannon, GroundPosMove::EnemyType::TANK);
    ASSERT_TRUE(cannon->horPaoKou);
    // The path is relative to the turret and must match the model's names exactly, including the
    // space and the number in brackets.
    EXPECT_TRUE(cannon->horPaoKou->Transform().Find("SA_Veh_Tank_Barrel/FX_CannonShot_01 (2)"));
    // The size is checked before the indexing below. The order matters too: entry 0 is the barrel
    // and entry 1 is the turret itself, the same object as horPaoKou.
    ASSERT_EQ(cannon->ex.size(), 2u);
    const auto* barrelTag = cannon->ex[0]->GetComponent<ArticalTag>();
    ASSERT_TRUE(barrelTag) << "the barrel flies off first, on its own";
    EXPECT_EQ(barrelTag->articalType, ArticlesType::坦克炮口);
    EXPECT_TRUE(barrelTag->isGrabable);
    EXPECT_EQ(cannon->ex[1].Get(), cannon->horPaoKou.Get());
    // Read last, so that it covers the loading of both vehicles.
    EXPECT_EQ(world().ContentErrorCount(), 0u);
}

}  // namespace
}  // namespace vehicletest
