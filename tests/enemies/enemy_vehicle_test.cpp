/*
 * Drives an armoured car and a tank through aiming, firing, damage, destruction, despawning and
 * landing on a navmesh, and reads the outcome from the hero's HP, the payouts and the spawner's
 * lists. Vehicle() builds an inactive vehicle and stores its parts in the fixture's fields;
 * Turret() can then add the tank's parts, and the test adjusts settings before it activates the
 * vehicle and steps frames. Damage arrives through SendMessage, as it would from a weapon. A
 * second call of Vehicle() points the fields at the new vehicle, so tests that follow an object
 * past its destruction hold a handle instead.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/game_manager.h"
#include "enemies/artical_tag.h"
#include "enemies/born_enemy_system.h"
#include "enemies/enemies_components.h"
#include "enemies/ground_pos_move.h"
#include "enemies/jipu_car_enemy_ctrl.h"
#include "enemies/tank_enemy_ctrl.h"
#include "modes/modes_components.h"
#include "platform/engine/registry.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_mesh_settings.h"
#include "platform/nav/register_nav_components.h"
#include "platform/physics/collider.h"
#include "platform/physics/register_physics_components.h"
#include "platform/physics/rigidbody.h"
#include "tests/enemies/enemy_fixture.h"

namespace vehicletest {
namespace {

using BaseMonoManager::GameManager;

// An armoured car or a tank built in code, `distance` ahead of the hero along +x, chasing as
// the crime-level spawner makes them but without a navigation agent (it stays where it is
// put), with its HP bar and the three damage effects under "Expore".
class EnemyVehicleTest : public enemytest::EnemyTest {
  protected:
    EnemyVehicleTest() {
        engine::SceneObject* holder = world().CreateObject("BornEnemySystem");
        holder->SetActive(false);  // a spawner that only keeps lists
        spawner = holder->AddComponent<BornEnemySystem>();
    }

    engine::SceneObject* Child(engine::SceneObject* parent, const char* name) {
        engine::SceneObject* o = world().CreateObject(name);
        o->Transform().SetParent(&parent->Transform(), false);
        return o;
    }
    // The index is the child order under "Expore": 0 light damage, 1 heavy damage, 2 explosion. It
    // goes through the stored pointer and not through the vehicle, so it still works once the
    // effects have moved to a wreck.
    bool Effect(int i) const { return effects->Transform().Children()[i]->Object().ActiveSelf(); }
    // The fill's x scale follows the health on a scale of 100, so a car with 71 of 100 HP is
    // expected to read 71.
    float Fill() const { return bar->Transform().Children().front()->LocalScale().x; }

    // `T` is JiPuCarEnemyCtrl or TankEnemyCtrl; enabled at the end, as a spawn is.
    template <class T>
    T* Vehicle(float distance, int hp) {
        vehicle = world().CreateObject("Vehicle");
        // Inactive while it is put together, so that the controller is not enabled before its bar,
        // HP and spawner are set. The caller activates it after its own changes to the fields.
        vehicle->SetActive(false);
        vehicle->SetTag("Enemy");
        vehicle->Transform().SetPosition({distance, 0, 0});
        bar = Child(vehicle, "HpCube");
        bar->Transform().SetLocalScale({1, 1, 1});
        Child(bar, "Fill");
        effects = Child(vehicle, "Expore");
        // The creation order gives the indices that Effect() uses.
        for (const char* name : {"FX_Smoke", "FX_Fire", "FX_Explode"})
            Child(effects, name)->SetActive(false);
        mover = vehicle->AddComponent<GroundPosMove>();
        mover->isMovePlayer = true;
        mover->enemyType = std::is_same_v<T, TankEnemyCtrl> ? GroundPosMove::EnemyType::TANK
                                                            : GroundPosMove::EnemyType::JIPUCHE;
        T* ctrl = vehicle->AddComponent<T>();
        tag = vehicle->AddComponent<ArticalTag>();
        ctrl->HP = hp;
        ctrl->hpCube = bar;
        ctrl->expValue = 7;
        ctrl->cirValue = 3;
        // The entry is made by hand because the spawner is inactive. Tests of death and despawning
        // check that the controller takes it out again.
        ctrl->bornEnemySystem = spawner;
        (std::is_same_v<T, TankEnemyCtrl> ? spawner->enemysInfo.tankeList
                                          : spawner->enemysInfo.armoredCarList)
            .emplace_back(vehicle);
        return ctrl;
    }

    // The turret with its barrel (a grabbable part) and muzzle flash, and a hatch.
    void Turret(TankEnemyCtrl* tank) {
        // Hangs the parts on the current `vehicle`, so Vehicle() has to be called first.
        engine::SceneObject* turret = Child(vehicle, "Turret");
        barrel = Child(turret, "SA_Veh_Tank_Barrel");
        barrel->AddComponent<ArticalTag>()->articalType = ArticlesType::坦克炮口;
        auto* grab = barrel->AddComponent<engine::BoxCollider>();  // the brute's grab volume
        grab->isTrigger = true;
        // The length of 3.6 comes back in the tearing test, where the solid collider added to the
        // loose barrel must have the same length.
        grab->size = {0.45f, 0.45f, 3.6f};
        Child(barrel, "FX_CannonShot_01 (2)")->SetActive(false);
        hatch = Child(turret, "Hatch");
        tank->horPaoKou = turret;
        // The barrel comes first, the same order as in the authored tank.
        tank->ex = {barrel, hatch};
    }

    // Seconds from now until the hero's HP next drops, up to `limit`; -1 if it does not.
    float UntilHit(float limit) {
        // The baseline is taken at the call, so consecutive calls measure the time from one hit to
        // the next. The answer is exact to one frame: a drop on frame 126 gives 2.1 s.
        const int before = HeroHP();
        for (int frame = 1; frame <= static_cast<int>(limit * 60.0f); ++frame) {
            Frames(1);
            if (HeroHP() != before) return static_cast<float>(frame) / 60.0f;
        }
        return -1.0f;
    }

    // Plain pointers to objects that the world owns. They dangle once the object is destroyed, so
    // nothing may be read through them after that.
    BornEnemySystem* spawner = nullptr;
    engine::SceneObject* vehicle = nullptr;
    engine::SceneObject* bar = nullptr;
    engine::SceneObject* effects = nullptr;
    engine::SceneObject* barrel = nullptr;
    engine::SceneObject* hatch = nullptr;
    GroundPosMove* mover = nullptr;
    ArticalTag* tag = nullptr;
};

// The band is the controller's default, since the test leaves fitArea alone. The cases sit on both
// edges and 0.01 outside them, which shows that 3 and 5 themselves count as inside.
TEST_F(EnemyVehicleTest, AnArmouredCarFiresOnlyWithinItsBandForItsRoundedDamage) {
    struct Case {
        float distance;
        bool fires;
    };
    for (const Case c :
         {Case{2.99f, false}, Case{3.0f, true}, Case{5.0f, true}, Case{5.01f, false}}) {
        SCOPED_TRACE(c.distance);
        // A case that fires leaves the hero at 992, so the HP is restored to keep the cases
        // independent.
        Vars().playerConfig.HP = 1000;
        auto* car = Vehicle<JiPuCarEnemyCtrl>(c.distance, 100);
        engine::SceneObject* gun = Child(vehicle, "FX_GunFire");
        gun->SetActive(false);
        car->fitCtrl = gun;
        // Equal ends leave a single possible damage, which makes the rounding testable.
        car->fitDamageArea = {7.5f, 7.5f};
        vehicle->SetActive(true);
        Seconds(0.75f);  // Init after 0.5 s, the first tick 0.2 s later
        EXPECT_EQ(gun->ActiveSelf(), c.fires) << "the gun fire shows while a shot is under way";
        EXPECT_EQ(car->isFitPlayer, c.fires);
        Seconds(1.0f);
        // Read 1.75 s after activation. The exact value also shows that one shot has landed by
        // then and not two.
        EXPECT_EQ(HeroHP(), c.fires ? 1000 - 8 : 1000) << "7.5 rounds to 8";
        // The frame after Destroy lets the car go before the next one is built in the same world.
        world().Destroy(vehicle);
        Frames(1);
    }
}

// A shot has a start and a later landing. Leaving the band in between does not call it off, but
// the death of the shooter does; the test checks the second part for the car and for the tank.
TEST_F(EnemyVehicleTest, ShotsLandAfterTheHeroLeavesTheBandButNotFromAWreck) {
    auto* car = Vehicle<JiPuCarEnemyCtrl>(4.0f, 100);
    car->fitDamageArea = {5.0f, 5.0f};
    vehicle->SetActive(true);
    Seconds(0.75f);
    ASSERT_TRUE(car->isFitPlayer);
    // The car stands at x = 4, so the hero is now 24 away: past the band's end at 5 but short of
    // the 50 or so at which a vehicle despawns.
    Hero()->Transform().SetPosition({-20, 0, 0});  // out of the band, within the despawn range
    Seconds(1.0f);
    EXPECT_EQ(HeroHP(), 995) << "the shot started lands";

    Hero()->Transform().SetPosition({0, 0, 0});
    Seconds(0.5f);
    // Makes sure that a new shot is pending before the car is destroyed; otherwise the unchanged
    // HP below would prove nothing.
    ASSERT_TRUE(car->isFitPlayer);
    vehicle->SendMessage("BeAttack", 100);
    Seconds(1.0f);
    EXPECT_EQ(HeroHP(), 995) << "a destroyed car's shot does not land";

    // The tank has no turret here, so this part also runs with horPaoKou and ex left empty.
    auto* tank = Vehicle<TankEnemyCtrl>(4.0f, 100);
    vehicle->SetActive(true);
    Seconds(1.5f);
    ASSERT_TRUE(tank->isFitPlayer);
    vehicle->SendMessage("BeAttack", 100);
    // The tank starts its shot about 0.7 s after activation and would land it some 2 s later, near
    // 2.7 s. The check comes at 3.5 s, after that moment.
    Seconds(2.0f);
    EXPECT_EQ(HeroHP(), 995) << "nor a destroyed tank's";
}

// The first shot is timed from the hero's entry and the second from the first hit.
TEST_F(EnemyVehicleTest, TheTankFiresTwoSecondsAfterTheHeroEntersAndThenEveryFiveForFive) {
    // At 20 away the hero starts outside the band of 0 to 10 set below, so the wait can start at a
    // known moment.
    auto* tank = Vehicle<TankEnemyCtrl>(20.0f, 100);
    Turret(tank);
    tank->fitArea = {0.0f, 10.0f};
    tank->fitDamageArea = {50.0f, 60.0f};
    // Placed under the hero and switched off, so that the shot itself must find it and turn it on.
    engine::SceneObject* impact = Child(Hero(), "FX_GroundCrack_Blast_01");
    impact->SetActive(false);
    vehicle->SetActive(true);
    Seconds(1.0f);
    EXPECT_FALSE(tank->isFitPlayer);
    Hero()->Transform().SetPosition({12, 0, 0});  // 8 away: in the band from the next tick
    const float first = UntilHit(3.0f);
    EXPECT_GT(first, 2.0f);
    EXPECT_LE(first, 2.2f) << "the next tick, then fitFrequency and the turret's turn";
    EXPECT_EQ(HeroHP(), 995) << "a cannon shot takes 5 whatever fitDamageArea holds";
    EXPECT_TRUE(impact->ActiveSelf());
    EXPECT_TRUE(barrel->Transform().Find("FX_CannonShot_01 (2)")->Object().ActiveSelf());
    const glm::vec3 aim = tank->horPaoKou->Transform().Forward();
    EXPECT_NEAR(aim.x, -1.0f, 1e-3f) << "the turret turned to the hero, back along x";

    // UntilHit starts from the 995 left by the first shot, so this is the time between two hits:
    // five seconds plus at most one 0.2 s tick.
    const float second = UntilHit(6.0f);
    EXPECT_GE(second, 5.0f);
    EXPECT_LE(second, 5.2f);
    EXPECT_EQ(HeroHP(), 990);
}

// The health goes 100, 71, 70, 10 and then below zero, so that each threshold is met exactly or
// missed by one point. After that the wreck is followed until it has gone.
TEST_F(EnemyVehicleTest, DamageEffectsFollowTheHealthAndTheWreckPaysOnceAndGoes) {
    Vehicle<JiPuCarEnemyCtrl>(4.0f, 100);
    auto* car = vehicle->GetComponent<JiPuCarEnemyCtrl>();
    car->fitArea = {100.0f, 200.0f};  // holds its fire
    vehicle->SetActive(true);
    // Past Init at 0.5 s and before the first tick at 0.7 s.
    Seconds(0.6f);

    vehicle->SendMessage("BeAttack", 29);
    EXPECT_FALSE(Effect(0)) << "71 % is still undamaged";
    EXPECT_EQ(tag->helth, 71);
    EXPECT_FLOAT_EQ(Fill(), 71.0f);
    // From 71 to 70: the threshold itself already counts as damaged.
    vehicle->SendMessage("BeAttack", 1);
    EXPECT_TRUE(Effect(0)) << "light damage at 70 %";
    EXPECT_FALSE(Effect(1));
    vehicle->SendMessage("BeAttack", 60);
    EXPECT_TRUE(Effect(1)) << "heavy damage at 10 %";
    EXPECT_FALSE(Effect(2));
    EXPECT_TRUE(mover->_isBeAttack) << "a hit car runs";
    EXPECT_EQ(Vars().playerConfig.playerExp, 0);

    vehicle->SendMessage("BeAttack", 25);
    // The first 25 takes the health from 10 to -15 and destroys the car. This one finds it dead
    // and must change nothing: the tag would otherwise read -40 and the reward would be paid
    // twice.
    vehicle->SendMessage("BeAttack", 25);
    EXPECT_TRUE(Effect(2)) << "it explodes";
    EXPECT_EQ(car->HP, 0);
    EXPECT_EQ(tag->helth, -15) << "the tag keeps the health as the hit left it";
    EXPECT_FLOAT_EQ(Fill(), 0.0f);
    EXPECT_EQ(Vars().playerConfig.playerExp, 7) << "paid once";
    EXPECT_EQ(Vars().playerConfig.playerCirValue, 3);
    EXPECT_EQ(game().Kills(), 1);
    EXPECT_TRUE(spawner->enemysInfo.armoredCarList.empty());

    // Handles turn false when their object is destroyed, which a plain pointer cannot show. The
    // wreck is reached as the new parent of the effects.
    engine::Handle<engine::SceneObject> handle(vehicle),
        wreck(&effects->Transform().Parent()->Object());
    ASSERT_TRUE(wreck);
    EXPECT_NE(wreck.Get(), vehicle) << "the effects burn on in a wreck of their own";
    EXPECT_EQ(bar->Transform().Parent(), &vehicle->Transform()) << "the HP bar stays";
    Seconds(0.15f);
    EXPECT_TRUE(handle);
    // Now 0.25 s after the death; the check before it was at 0.15 s, so the two enclose the 0.2 s.
    Seconds(0.1f);
    EXPECT_FALSE(handle) << "gone 0.2 s after its death";
    EXPECT_TRUE(wreck) << "the explosion plays out";
    Seconds(5.0f);
    EXPECT_FALSE(wreck) << "and the wreck goes a few seconds later";
}

// 50 less 30 leaves 20, which is 40 %. With a maximum other than 100, the test shows that the
// thresholds go by share and not by points. No frame runs between activation and the hit, so the
// share must be right before the delayed Init.
TEST_F(EnemyVehicleTest, ATankAtFortyPerCentShowsHeavyDamage) {
    Vehicle<TankEnemyCtrl>(40.0f, 50);
    vehicle->SetActive(true);
    vehicle->SendMessage("BeAttack", 30);
    EXPECT_TRUE(Effect(0));
    EXPECT_TRUE(Effect(1));
    EXPECT_FALSE(Effect(2));
}

TEST_F(EnemyVehicleTest, TearingOffTheBarrelDestroysTheTankButNotTheBarrel) {
    auto* tank = Vehicle<TankEnemyCtrl>(40.0f, 500);
    Turret(tank);
    vehicle->SetActive(true);
    Seconds(0.6f);
    // The message carries no damage, yet it takes the tank from 500 HP to 0. It also sets
    // isTerminates, which later decides whether the barrel is kept.
    vehicle->SendMessage("BeAttackTerminates");
    EXPECT_TRUE(tank->isTerminates);
    EXPECT_EQ(tank->HP, 0);
    EXPECT_TRUE(Effect(2));
    EXPECT_EQ(Vars().playerConfig.playerExp, 7 + 2) << "a wrecked tank pays 2 more, once";
    EXPECT_TRUE(spawner->enemysInfo.tankeList.empty());
    EXPECT_NE(vehicle->GetComponent<engine::Rigidbody>(), nullptr);
    // Checked in the same frame, while the tank still exists: the parts must be detached before it
    // is removed, or they would go with it.
    for (engine::SceneObject* part : {barrel, hatch}) {
        EXPECT_EQ(part->Transform().Parent(), nullptr) << part->Name() << " flies off";
        EXPECT_NE(part->GetComponent<engine::Rigidbody>(), nullptr);
    }
    // The barrel now has two box colliders, so the solid one is picked by position: the body is
    // last and the collider just before it. A component added after them would break this lookup.
    const auto* solid = dynamic_cast<engine::BoxCollider*>(
        barrel->ComponentAt(barrel->ComponentCount() - 2));  // added before its body
    ASSERT_NE(solid, nullptr);
    EXPECT_FALSE(solid->isTrigger) << "a grab volume alone would let it fall through the ground";
    EXPECT_FLOAT_EQ(solid->size.z, 3.6f);
    engine::Handle<engine::SceneObject> tankHandle(vehicle), barrelHandle(barrel),
        hatchHandle(hatch);
    Seconds(0.3f);
    EXPECT_FALSE(tankHandle);
    // By now 5.3 s have passed since the destruction, beyond the 5 s given to loose parts.
    Seconds(5.0f);
    EXPECT_FALSE(hatchHandle) << "the other parts go 5 s later";
    EXPECT_TRUE(barrelHandle) << "the barrel stays usable";
}

// The first half is the counterpart of the tearing test: shot down instead of torn, the tank
// leaves isTerminates false and its barrel is cleaned up like the hatch. The second half covers a
// car that is too far away.
TEST_F(EnemyVehicleTest, AShotDownTankLosesItsBarrelTooAndFarVehiclesFreeTheirSlot) {
    auto* tank = Vehicle<TankEnemyCtrl>(40.0f, 100);
    Turret(tank);
    vehicle->SetActive(true);
    engine::Handle<engine::SceneObject> barrelHandle(barrel);
    vehicle->SendMessage("BeAttack", 100);
    EXPECT_FALSE(tank->isTerminates);
    Seconds(5.1f);
    EXPECT_FALSE(barrelHandle) << "without a brute holding it the barrel goes with the rest";

    Vehicle<JiPuCarEnemyCtrl>(50.5f, 100);
    vehicle->SetActive(true);
    engine::Handle<engine::SceneObject> far(vehicle);
    // The slot in the list is freed at that tick, while the object itself may take a little
    // longer, hence the separate wait below.
    Seconds(0.8f);  // the first tick finds it beyond the despawn distance
    EXPECT_TRUE(spawner->enemysInfo.armoredCarList.empty());
    Seconds(0.3f);
    EXPECT_FALSE(far);
    // 7 + 2 is what the tank paid earlier in this test, so the total has not moved.
    EXPECT_EQ(Vars().playerConfig.playerExp, 7 + 2) << "a despawned car pays nothing";
}

TEST_F(EnemyVehicleTest, AVehicleEnteringAboveTheStreetSettlesOnTheNavmeshOrGoes) {
    // The two sets of components are registered before the floor, the settings and the agent below
    // use them.
    engine::RegisterPhysicsComponents(engine::Registry::Global());
    engine::RegisterNavComponents(engine::Registry::Global());
    engine::SceneObject* floor = world().CreateObject("Floor");
    // A box 1 high centred at -0.5 has its top at y = 0, the street level expected below. It
    // reaches from -20 to 20, so x = 10 is above it and x = 100 is not.
    floor->Transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<engine::BoxCollider>()->size = {40, 1, 40};
    floor->SetStatic(true);
    auto* settings = world().CreateObject("Navigation")->AddComponent<engine::NavMeshSettings>();
    settings->cellSize = 0.25f;
    settings->tileSize = 32;
    // Runs a frame with the floor and the settings in the world before a vehicle comes in.
    Frames(1);

    // The spawner's entry: 5 m above the street, beyond the agent's own reach.
    for (const float x : {10.0f, 100.0f}) {
        SCOPED_TRACE(x);
        Vehicle<JiPuCarEnemyCtrl>(x, 100);
        vehicle->Transform().SetPosition({x, 6, 0});
        auto* agent = vehicle->AddComponent<engine::NavMeshAgent>();
        agent->radius = 1.25f;
        agent->height = 2.3f;
        engine::Handle<engine::SceneObject> handle(vehicle);
        vehicle->SetActive(true);
        // One frame must be enough. It also separates the causes: x = 100 is beyond the despawn
        // distance as well, but that is first looked at 0.7 s after activation, so a removal here
        // comes from the missing navmesh.
        Frames(1);
        if (x < 20.0f) {
            ASSERT_TRUE(handle);
            EXPECT_NEAR(vehicle->Transform().Position().y, 0.0f, 0.3f);
            EXPECT_TRUE(agent->IsOnNavMesh());
            EXPECT_EQ(spawner->enemysInfo.armoredCarList.size(), 1u);
            world().Destroy(vehicle);
            Frames(1);
        } else {
            EXPECT_FALSE(handle) << "no navmesh below: removed, not left in the air";
            EXPECT_TRUE(spawner->enemysInfo.armoredCarList.empty());
        }
    }
}

}  // namespace
}  // namespace vehicletest
