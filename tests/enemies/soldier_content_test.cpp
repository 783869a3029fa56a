// The authored soldier templates that the spawners create.
#include <gtest/gtest.h>

#include "app/register_game.h"
#include "enemies/artical_tag.h"
#include "enemies/ground_pos_move.h"
#include "enemies/sliode_enemy_ctrl.h"
#include "enemies/soldier_enemy_anim_ctrl.h"
#include "enemies/weapon_mount.h"
#include "platform/anim/animator.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/physics/collider.h"
#include "tests/core/core_fixture.h"

namespace soldiertest {
namespace {

// Guards the links between a soldier's parts that code relies on but that live in the authored
// templates: the tag, the components, the object references and the distances.
class SoldierContentTest : public coretest::CoreTest {
  protected:
    SoldierContentTest() {
        engine::SetAssetRoot(HEROCITY_ASSET_DIR);
        // Soldiers combine animation, navigation, physics and enemy components, so the whole
        // game's set is registered rather than one module's.
        app::RegisterGameComponents(engine::Registry::Global());
    }
};

TEST_F(SoldierContentTest, EachSoldierHasItsPartsAndAWeaponInItsHand) {
    for (const char* name : {"PreFabs/Enemy/Soldier", "PreFabs/Enemy/RocketSoldier"}) {
        SCOPED_TRACE(name);
        std::string error;
        // Loading the template first gives a failure its error text; the instance checked below is
        // made from it afterwards.
        ASSERT_TRUE(world().LoadTemplate(name, &error)) << error;
        engine::SceneObject* o = world().Instantiate(name, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
        ASSERT_TRUE(o);
        EXPECT_EQ(o->Tag(), "Enemy") << "rounds and thrown props hit by tag";
        EXPECT_TRUE(o->GetComponent<engine::Animator>());
        EXPECT_TRUE(o->GetComponent<engine::NavMeshAgent>());
        EXPECT_TRUE(o->GetComponent<engine::CapsuleCollider>());
        EXPECT_TRUE(o->GetComponent<SoldierEnemyAnimCtrl>());
        EXPECT_TRUE(o->GetComponent<ArticalTag>());
        const auto* mover = o->GetComponent<GroundPosMove>();
        const auto* soldier = o->GetComponent<SliodeEnemyCtrl>();
        ASSERT_TRUE(mover && soldier);
        // The stop distance trackingDis.y has to lie within fitArea, ends included. With a band of
        // 3 to 5, stopping at 4.5 passes, while stopping at 5.5 would leave the soldier standing
        // out of range.
        EXPECT_LE(soldier->fitArea.x, mover->trackingDis.y);
        EXPECT_GE(soldier->fitArea.y, mover->trackingDis.y)
            << "a chaser stops where it can shoot standing";
        EXPECT_GT(soldier->defaultHp, 0);

        ASSERT_TRUE(soldier->hpCube);
        EXPECT_FALSE(soldier->hpCube->Transform().Children().empty()) << "the fill";
        EXPECT_EQ(soldier->hpCube->Transform().LocalScale(), glm::vec3(0.0f)) << "hidden";
        ASSERT_TRUE(soldier->fitCtrl);
        EXPECT_FALSE(soldier->fitCtrl->ActiveSelf()) << "the muzzle shows only while shooting";
        // The place in the hand is only required after one frame has run, so the parents are read
        // after it.
        Frames(1);
        // Walks up from the muzzle: its parent must be the weapon with the WeaponMount, and the
        // weapon's parent the socket.
        const engine::Transform* weapon = soldier->fitCtrl->Transform().Parent();
        ASSERT_TRUE(weapon && weapon->Object().GetComponent<WeaponMount>());
        ASSERT_TRUE(weapon->Parent());
        EXPECT_EQ(weapon->Parent()->Object().Name(), "WeaponSocket");
        // Clears the world, so that the second soldier is not tested beside the first.
        world().Destroy(o);
        Frames(1);
    }
}

}  // namespace
}  // namespace soldiertest
