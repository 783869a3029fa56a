// The authored traffic templates that the city's spawners create.
#include <gtest/gtest.h>

#include "enemies/artical_tag.h"
#include "enemies/ground_pos_move.h"
#include "enemies/sliode_enemy_ctrl.h"
#include "enemies/soldier_enemy_anim_ctrl.h"
#include "heroes/hero_components.h"
#include "modes/traffic/traffic_system_3.h"
#include "platform/anim/register_anim_components.h"
#include "platform/audio/register_audio_components.h"
#include "platform/engine/paths.h"
#include "tests/modes/traffic_fixture.h"

namespace traffictest {
namespace {

// Checks the authored car and pedestrian templates by loading them from the folder
// HEROCITY_ASSET_DIR names into the fixture's world. The first test instantiates each car style
// and inspects its parts. The second inspects four pedestrians, then lets a spawner create one and
// sets a car beside it, following the chain from impact to death to leaving the spawner's list.
// Both need the constructor to have registered the component types before a template is made.
class TrafficContentTest : public TrafficTest {
  protected:
    TrafficContentTest() {
        engine::SetAssetRoot(HEROCITY_ASSET_DIR);
        engine::RegisterAnimComponents(engine::Registry::Global());
        engine::RegisterAudioComponents(engine::Registry::Global());  // the engine sound
        RegisterHeroComponents(engine::Registry::Global());           // the cars' random paint
    }

    // EXPECT is used because a fatal gtest assertion cannot stand in a function that returns a
    // value; a failed load is recorded here and the callers ASSERT on the pointer. The quaternion
    // is w first, so it means no rotation.
    engine::SceneObject* Make(const std::string& name) {
        std::string error;
        EXPECT_TRUE(world().LoadTemplate(name, &error)) << error;
        return world().Instantiate(name, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
    }
};

TEST_F(TrafficContentTest, EachCarHasTheDrivingAndDamageParts) {
    for (const char* style : {"Hatchback", "Saloon", "Van", "Taxi"}) {
        const std::string name = std::string("PreFabs/Traffic/Car_") + style;
        SCOPED_TRACE(name);
        engine::SceneObject* car = Make(name);
        ASSERT_TRUE(car);
        EXPECT_EQ(car->Tag(), "Car") << "probes and blasts find cars by tag";
        EXPECT_TRUE(car->GetComponent<engine::BoxCollider>());
        const auto* body = car->GetComponent<engine::Rigidbody>();
        ASSERT_TRUE(body);
        EXPECT_EQ(body->constraints, engine::RigidbodyConstraints::kFreezeAll)
            << "held while it drives";
        EXPECT_TRUE(car->GetComponent<engine::NavMeshAgent>());
        EXPECT_TRUE(car->GetComponent<TrafficCar>());
        EXPECT_TRUE(car->GetComponent<CarCtrl>());
        const auto* tag = car->GetComponent<ArticalTag>();
        ASSERT_TRUE(tag);
        EXPECT_TRUE(tag->isGrabable) << "the brute can pick it up";
        EXPECT_NE(tag->catchRotateOff, glm::vec3(0.0f)) << "with a grip that lifts it overhead";
        const engine::SceneObject* forward = car->FindChild("Forward");
        ASSERT_TRUE(forward);
        const auto* box = car->GetComponent<engine::BoxCollider>();
        // Both sides are in the car's local space; the box's front face is its centre plus half
        // its length. For the fixture's car that is 0 + 4.0 * 0.5 = 2.0, which its probe at 2.3
        // clears.
        EXPECT_GT(forward->Transform().LocalPosition().z, box->center.z + box->size.z * 0.5f)
            << "the probe starts outside the car's own box";
        const engine::SceneObject* effects = car->FindChild("Export");
        ASSERT_TRUE(effects);
        ASSERT_EQ(effects->Transform().ChildCount(), 4u);
        for (const engine::Transform* e : effects->Transform().Children())
            EXPECT_FALSE(e->Object().ActiveSelf()) << e->Object().Name() << " shows at once";
        std::vector<engine::Renderer*> looks;
        car->GetComponentsInChildren(looks);
        EXPECT_GT(looks.size(), 3u) << "a body to see";
        world().Destroy(car);
        Frames(1);
    }
}

TEST_F(TrafficContentTest, APedestrianWalksItsPavementAndACarRunsItOver) {
    for (int n = 0; n < 4; ++n) {
        const std::string name = "PreFabs/Traffic/Pedestrian_" + std::to_string(n);
        SCOPED_TRACE(name);
        engine::SceneObject* walker = Make(name);
        ASSERT_TRUE(walker);
        EXPECT_EQ(walker->Tag(), "Enemy");
        const auto* tag = walker->GetComponent<ArticalTag>();
        ASSERT_TRUE(tag);
        EXPECT_TRUE(tag->isNPC);
        EXPECT_EQ(tag->enemyType, ScencePanemlType::EnemyType::NPC);
        const auto* mover = walker->GetComponent<GroundPosMove>();
        ASSERT_TRUE(mover);
        EXPECT_FALSE(mover->isMovePlayer);
        EXPECT_FALSE(mover->isActiveTracking);
        const auto* soldier = walker->GetComponent<SliodeEnemyCtrl>();
        ASSERT_TRUE(soldier);
        EXPECT_LT(soldier->fitArea.y, 0.0f) << "never in reach: it never attacks";
        EXPECT_TRUE(walker->GetComponent<SoldierEnemyAnimCtrl>());
        world().Destroy(walker);
        Frames(1);
    }

    // A spawner's pedestrian is run over by a moving car and leaves the spawner's list.
    engine::SceneObject* holder = world().CreateObject("TrafficSystem_3_0");
    // Stays inactive until the path, the Npc parent and the template list are in place, so the
    // spawner wakes with its whole setup.
    holder->SetActive(false);
    Path({{-20, 0.15f, 3}, {20, 0.15f, 3}}, holder);
    world().CreateObject("Npc")->Transform().SetParent(&holder->Transform());
    auto* spawner = holder->AddComponent<TrafficSystem_3>();
    spawner->npc = {"PreFabs/Traffic/Pedestrian_0"};
    holder->SetActive(true);
    // With two waypoints the first scan starts at 2 / 2 = 1, the last one and in view, so no
    // walker comes from it; 5.5 s covers the longest wait of 5 s for the next pass.
    Seconds(5.5f);  // the second pass scans from waypoint 0
    ASSERT_EQ(spawner->enemyList.size(), 1u);
    engine::SceneObject* walker = spawner->enemyList[0].Get();
    // The raw pointer dangles once the walker is destroyed, while the handle then tests false, so
    // the loop below watches the handle.
    const engine::Handle<engine::SceneObject> handle(walker);
    EXPECT_EQ(walker->GetComponent<SoldierEnemyAnimCtrl>()->bornEnemyGroupT.Get(), holder);
    // The car's box is 1.8 wide, so its side is 1.2 - 0.9 = 0.3 m from the walker's centre; -0.15
    // takes off the height of the path.
    MakeCar(walker->Transform().Position() + glm::vec3(1.2f, -0.15f, 0));
    Seconds(0.3f);
    ASSERT_TRUE(handle);
    EXPECT_LE(walker->GetComponent<SliodeEnemyCtrl>()->HP, 0) << "run over";
    // Waits at most 180 frames, 3 s of game time, and stops as soon as the walker is gone.
    for (int frame = 0; frame < 180 && handle; ++frame) Frames(1);
    EXPECT_FALSE(handle) << "gone 1 s after its death";
    EXPECT_TRUE(spawner->enemyList.empty()) << "it told its spawner as it went";
}

}  // namespace
}  // namespace traffictest
