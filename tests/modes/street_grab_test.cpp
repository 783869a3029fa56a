// The brute grabbing what stands in the street: a traffic car built from its template and a
// lamp post of a small generated city, in the brute's test scene. Stepped at 1/60 s.
#include <gtest/gtest.h>

#include "app/register_game.h"
#include "enemies/artical_tag.h"
#include "heroes/anim_ctrl.h"
#include "heroes/held_thing.h"
#include "heroes/hulk_event_ctrl.h"
#include "heroes/hulk_move.h"
#include "heroes/player_move.h"
#include "heroes/player_move_ctrl.h"
#include "heroes/player_skill_ctrl_base.h"
#include "modes/city/city_builder.h"
#include "modes/city/city_layout.h"
#include "modes/city/city_plan.h"
#include "modes/traffic/car_ctrl.h"
#include "modes/traffic/traffic_car.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/render/batch_lift.h"
#include "platform/render/components/mesh_renderer.h"
#include "tests/heroes/brute_fixture.h"

namespace {

// A traffic car from its template, side on to a hero at the origin, `ahead` units in front.
engine::SceneObject* SideOnCar(engine::World& world, float ahead) {
    // The template is loaded before it is instantiated, so a failed load is reported with its own
    // message. EXPECT is used because ASSERT needs a function that returns void.
    std::string error;
    EXPECT_TRUE(world.LoadTemplate("PreFabs/Traffic/Car_Saloon", &error)) << error;
    return world.Instantiate("PreFabs/Traffic/Car_Saloon", glm::vec3(0, 0, ahead),
                             glm::quat(glm::radians(glm::vec3(0, 90, 0))));
}

// Scene with the single-component brute: HulkMove sits on the hero's root and does the grabbing
// and throwing. Tests place a car, call Grab, then read Held and let time pass.
class StreetGrab : public brutetest::BruteScene {
  protected:
    // The game's components are registered before the hero and the templates need them. The rig is
    // parented under the root, and the frames at the end let the new components start before a
    // test touches them.
    StreetGrab() {
        app::RegisterGameComponents(engine::Registry::Global());
        hero = MakeHeroRoot();
        hero->AddComponent<PlayerMove>();
        hulk = hero->AddComponent<HulkMove>();
        engine::Animator* rig = AnimatedRig("Model", "Hulk");
        rig->Object().Transform().SetParent(&hero->Transform(), false);
        rig->Object().AddComponent<PlayerSkillCtrlBase>();
        Frames();
    }

    // Runs some frames after placing the car, so its components have started when the caller gets
    // it.
    engine::SceneObject* TrafficCarAt(float ahead) {
        engine::SceneObject* car = SideOnCar(world(), ahead);
        Frames();
        return car;
    }

    // Grabs with the HUD's button and lets the pick-up clip play out.
    void Grab() {
        // The button starts the pick-up, and the car is in the hand only after the clip has
        // played, so callers can check Held straight after this returns.
        hulk->OnGetThing();
        Seconds(1.4f);
    }

    // Tells whether one damage effect is switched on. The effect is an index into the children of
    // "Export", so their order in the template matters and the index must be below their count.
    static bool Shown(const engine::SceneObject& car, int effect) {
        return car.FindChild("Export")
            ->Transform()
            .Children()[size_t(effect)]
            ->Object()
            .ActiveSelf();
    }

    engine::SceneObject* hero = nullptr;
    HulkMove* hulk = nullptr;
};

TEST_F(StreetGrab, AHeldCarStopsDrivingStaysInHandAndWrecksOnTheSoldierItStrikes) {
    engine::SceneObject* car = TrafficCarAt(2.5f);
    const auto* tag = car->GetComponent<ArticalTag>();
    ASSERT_TRUE(tag && tag->isGrabable) << "traffic cars can be picked up";
    // A car registers half a second after its first update, so 0.6 s is just enough to find it in
    // the list.
    Seconds(0.6f);
    ASSERT_EQ(Manager().carList.size(), 1u) << "registered as traffic";

    Grab();
    ASSERT_EQ(hulk->Held(), car);
    EXPECT_FALSE(car->GetComponent<TrafficCar>()->Enabled()) << "no driving in the hand";
    EXPECT_FALSE(car->GetComponent<engine::NavMeshAgent>()->Enabled());
    EXPECT_TRUE(Manager().carList.empty());
    // The handle turns false once the object is destroyed, which the raw pointer cannot show. It
    // is tested before each later use of car.
    engine::Handle<engine::SceneObject> thrown = car;
    Seconds(7.0f);  // longer than an unseen car lasts
    ASSERT_TRUE(thrown) << "a car in the hand never despawns";
    EXPECT_EQ(hulk->Held(), car);
    EXPECT_TRUE(Manager().carList.empty());

    herotest::HitProbe* soldier = SolidEnemy({0, 2, 8});
    auto* body = soldier->Object().GetComponent<engine::BoxCollider>();
    body->size = {4, 4, 1};  // tall enough to meet the car, whatever its arc
    // The collider is handed to the physics world after its size was set, so the collision uses
    // the tall box.
    engine::PhysicsWorld::Of(world()).Add(*body);
    hulk->OnThrowThing();
    Seconds(1.2f);
    ASSERT_TRUE(thrown);
    EXPECT_GT(soldier->hits, 0) << "the flying car strikes the soldier";
    // The flying car may strike more than once, so the damage is checked per hit: 2 hits must give
    // 120.
    EXPECT_EQ(soldier->damage, 60 * soldier->hits) << "60 a blow, as any thrown thing";
    EXPECT_LE(car->GetComponent<CarCtrl>()->HP, 0) << "and is wrecked by the blow";
    EXPECT_TRUE(Shown(*car, 3)) << "its explosion shows";
    EXPECT_TRUE(Manager().carList.empty()) << "never a target again";
    // With the 1.2 s above this makes 2.7 s since the throw, past the 2 s after which the car
    // goes.
    Seconds(1.5f);
    EXPECT_FALSE(thrown) << "removed 2 s after the throw";
}

TEST_F(StreetGrab, ACarPickedUpAtOnceNeverJoinsTheTrafficNorShakesOutOfTheHand) {
    engine::SceneObject* car = TrafficCarAt(2.5f);
    // A blow of 10 leaves the car intact but starts its shake, which moves it about its standing
    // place.
    car->SendMessage("BeAttack", 10);
    Frames();  // its shake has started from where it stands
    // Hold is called directly, without the pick-up clip, so the car is taken well inside the half
    // second before it would register.
    HeldThing::Hold(*car, *hulk->hulkHaveTransPos.Get(), glm::vec3(0.0f));
    Seconds(1.0f);  // past the delayed registration and the shake
    EXPECT_TRUE(Manager().carList.empty());
    // The local position is relative to the hand, so a shake that still wrote the old street
    // position would show up here as a large offset.
    EXPECT_LT(glm::length(car->Transform().LocalPosition()), 0.01f) << "it stays in the hand";
}

TEST_F(StreetGrab, AHeldCarWreckedOrDestroyedByOtherDamageBreaksNothing) {
    engine::SceneObject* car = TrafficCarAt(2.5f);
    Grab();
    ASSERT_EQ(hulk->Held(), car);
    // 1000 is far above the car's health of 100, so one blow wrecks it in the hand.
    car->SendMessage("BeAttack", 1000);
    // A wreck in the street is removed after 5 s; six seconds show that the hand suspends this.
    Seconds(6.0f);
    EXPECT_EQ(hulk->Held(), car) << "a wreck burns on in the hand";
    EXPECT_TRUE(Shown(*car, 3));
    const glm::vec3 hand = hulk->hulkHaveTransPos->Transform().Position();
    EXPECT_LT(glm::distance(car->Transform().Position(), hand), 5.0f) << "no push in the hand";

    // Destroying the car behind the brute's back must clear Held, and the throw that follows must
    // not leave his movement locked.
    world().Destroy(car);
    Frames();
    EXPECT_EQ(hulk->Held(), nullptr);
    hulk->OnThrowThing();
    Seconds(1.0f);
    EXPECT_FALSE(hulk->lockMove) << "a throw with the hand emptied does nothing";
}

// One small block of a generated city with its still props merged into batches.
class PoleGrab : public StreetGrab {
  protected:
    // Plans a 1 by 1 grid with a single building style, lays it out with seed 1 and builds it
    // under "City". The lamp is then looked up by name among the grabbable objects; with several,
    // the last one found is kept, and with none it stays null for the test to report.
    PoleGrab() {
        city::CityPlan plan;
        plan.blocksX = 1;
        plan.blocksZ = 1;
        plan.styles.push_back({"office", "City/FacadeOffice", 8.0f, true, 6.0f, 20.0f});
        engine::SceneObject* root = world().CreateObject("City");
        city::CityBuilder(plan, *root).Build(city::LayOutCity(plan, 1, "test"));
        std::vector<ArticalTag*> tags;
        world().FindObjectsOfType(tags);
        for (ArticalTag* t : tags)
            if (t->Object().Name() == "LampPost") lamp = &t->Object();
        Frames();
    }

    engine::SceneObject* lamp = nullptr;
};

TEST_F(PoleGrab, TheLampPostLeavesItsBatchIntoTheHandAndNothingInReachDoesNothing) {
    ASSERT_TRUE(lamp) << "the city's lamp posts can be grabbed";
    std::vector<engine::MeshRenderer*> parts;
    lamp->GetComponentsInChildren(parts, true);
    // Without this check an empty list would let the loops over the parts pass without testing
    // anything.
    ASSERT_FALSE(parts.empty());
    engine::BatchLift& batches = engine::BatchLift::Of(world());
    for (engine::MeshRenderer* r : parts) EXPECT_TRUE(batches.IsBatched(*r)) << "drawn by a batch";

    const glm::vec3 foot = lamp->Transform().Position();
    // Eight units from the post is beyond reach, so this grab must fail, release the movement lock
    // and leave the batches untouched. The second try from 1.5 units succeeds.
    hero->Transform().SetPosition(foot + glm::vec3(0, 0, -8));
    Frames();
    Grab();
    EXPECT_EQ(hulk->Held(), nullptr) << "nothing within reach";
    EXPECT_FALSE(hulk->lockMove);
    for (engine::MeshRenderer* r : parts) EXPECT_TRUE(batches.IsBatched(*r));

    hero->Transform().SetPosition(foot + glm::vec3(0, 0, -1.5f));
    Frames();
    Grab();
    ASSERT_EQ(hulk->Held(), lamp);
    EXPECT_FALSE(lamp->IsStatic()) << "it moves now";
    // Leaving the batch and drawing by itself belong together: without the first the post would
    // still show in the street, without the second it would vanish from the hand.
    for (engine::MeshRenderer* r : parts) {
        EXPECT_FALSE(batches.IsBatched(*r)) << r->Object().Name() << " is out of its batch";
        EXPECT_TRUE(r->Enabled()) << r->Object().Name() << " draws in the hand";
    }

    engine::Handle<engine::SceneObject> thrown = lamp;
    hulk->OnThrowThing();
    Seconds(1.0f);
    ASSERT_TRUE(thrown);
    EXPECT_GT(glm::distance(lamp->Transform().Position(), hero->Transform().Position()), 4.0f)
        << "the torn-out pole flies";
    Seconds(1.5f);
    EXPECT_FALSE(thrown);
}

// The modular brute: HulkEventCtrl beside HulkAnimCtrl and the grab sensor on "CatchCube".
class ModularStreetGrab : public brutetest::BruteScene {
  protected:
    // The catch sensor is attached to the root, while the event component sits on the rig beside
    // HulkAnimCtrl. Unlike StreetGrab, the tests drive that event component and not a HulkMove.
    ModularStreetGrab() {
        app::RegisterGameComponents(engine::Registry::Global());
        engine::SceneObject* hero = MakeHeroRoot();
        hero->AddComponent<PlayerMoveCtrl>();
        engine::Animator* rig = AnimatedRig("Model", "Hulk");
        rig->Object().Transform().SetParent(&hero->Transform(), false);
        rig->Object().AddComponent<HulkAnimCtrl>();
        ctrl = rig->Object().AddComponent<HulkEventCtrl>();
        MakeCatchCube(*hero);
        Frames();
    }

    // A traffic car in the sensor, registered, then picked up.
    engine::SceneObject* PickedUpCar() {
        engine::SceneObject* car = SideOnCar(world(), 2.2f);
        // Waits out the half second before the car registers, so the empty list checked later
        // shows a removal and not a car that had yet to join.
        Seconds(0.6f);
        ctrl->OnCatchBtnClick();
        Seconds(1.2f);
        return car;
    }

    HulkEventCtrl* ctrl = nullptr;
};

TEST_F(ModularStreetGrab, ACarInTheSensorIsHeldWithoutDrivingThrownAndGone) {
    engine::SceneObject* car = PickedUpCar();
    ASSERT_EQ(ctrl->Held(), car);
    EXPECT_FALSE(car->GetComponent<TrafficCar>()->Enabled());
    EXPECT_TRUE(Manager().carList.empty());
    engine::Handle<engine::SceneObject> thrown = car;
    Seconds(6.0f);
    ASSERT_TRUE(thrown) << "a car in the hand never despawns";

    // The start is read while the car is still in the hand, before the throw moves it.
    const glm::vec3 from = car->Transform().Position();
    ctrl->OnThrowBtnClick();
    Seconds(0.8f);
    EXPECT_EQ(ctrl->Held(), nullptr);
    ASSERT_TRUE(thrown);
    const glm::vec3 to = thrown->Transform().Position();
    // Only x and z count, so the fall from the hand to the ground adds nothing to the distance.
    EXPECT_GT(glm::length(glm::vec2(to.x - from.x, to.z - from.z)), 4.0f)
        << "a thrown car flies off, it does not drop at his feet";
    Seconds(2.0f);
    EXPECT_FALSE(thrown) << "gone 1.2 s after it settled";
}

TEST_F(ModularStreetGrab, AHeldCarDestroyedByOtherDamageLeavesAThrowThatDoesNothing) {
    engine::SceneObject* car = PickedUpCar();
    ASSERT_EQ(ctrl->Held(), car);
    world().Destroy(car);
    Frames();
    EXPECT_EQ(ctrl->Held(), nullptr);
    ctrl->OnThrowBtnClick();
    Seconds(1.0f);
    // One second after the click with an empty hand, fitType must stand at 出拳.
    EXPECT_EQ(ctrl->fitType, HulkEventCtrl::FitType::出拳)
        << "the throw played with nothing to throw";
}

}  // namespace
