#include "enemies/air_move.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "enemies/artical_tag.h"
#include "enemies/born_enemy_system.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "tests/enemies/enemy_fixture.h"

namespace airtest {
namespace {

constexpr int kGround = 9, kBuilding = 10;
constexpr float kStep = 0.02f;  // one physics step per frame

// A helicopter built in code over a stepped world: the hero on a ground slab (layer 9), boxes
// for buildings (layer 10), and the helicopter with a body, its own colliders, an HP bar and a
// gun-fire effect.
class AirMoveTest : public enemytest::EnemyTest {
  protected:
    AirMoveTest() { Box("Ground", {0, -0.5f, 0}, {400, 1, 400}, kGround); }

    engine::SceneObject& hero() { return *Hero(); }

    /// A static box collider on `layer`.
    engine::SceneObject* Box(const char* name, glm::vec3 centre, glm::vec3 size, int layer) {
        engine::SceneObject* o = world().CreateObject(name);
        o->SetLayer(layer);
        o->Transform().SetPosition(centre);
        auto* box = o->AddComponent<engine::BoxCollider>();
        box->size = size;
        engine::PhysicsWorld::Of(world()).Add(*box);
        return o;
    }

    /// A body the gun's ray can hit round the hero.
    void HeroBody() {
        auto* box = Hero()->AddComponent<engine::BoxCollider>();
        box->center = {0, 1, 0};
        box->size = {1, 2, 1};
        engine::PhysicsWorld::Of(world()).Add(*box);
    }

    /// A helicopter at `at`, keeping `band` above the hero; enabled at the end, as a spawn is.
    AirMove* Helicopter(glm::vec3 at, glm::vec2 band) {
        engine::SceneObject* o = world().CreateObject("Helicopter");
        o->SetActive(false);
        o->SetTag("Enemy");
        o->Transform().SetPosition(at);
        for (bool trigger : {false, true}) {
            auto* box = o->AddComponent<engine::BoxCollider>();
            box->center = {0, 1.3f, 0};
            box->size = trigger ? glm::vec3(3, 3, 4) : glm::vec3(2, 2.4f, 3);
            box->isTrigger = trigger;
        }
        auto* body = o->AddComponent<engine::Rigidbody>();
        body->useGravity = false;
        body->constraints = engine::RigidbodyConstraints::kFreezeAll;
        bar = world().CreateObject("HpCube");
        bar->Transform().SetParent(&o->Transform(), false);
        bar->Transform().SetLocalScale({1, 1, 1});
        world().CreateObject("Fill")->Transform().SetParent(&bar->Transform(), false);
        fire = world().CreateObject("FX_GunFire");
        fire->Transform().SetParent(&o->Transform(), false);
        fire->SetActive(false);
        tag = o->AddComponent<ArticalTag>();
        auto* air = o->AddComponent<AirMove>();
        air->HP = 40;
        air->hpCube = bar;
        air->fitCtrl = fire;
        air->expValue = 9;
        air->cirValue = 4;
        air->plyerHeight = band;
        air->groundLayer = kGround;
        air->buildingLayer = kBuilding;
        o->SetActive(true);
        return air;
    }

    /// A helicopter that a crime-level spawner made and lists.
    AirMove* SpawnedHelicopter(BornEnemySystem*& spawner) {
        engine::SceneObject* holder = world().CreateObject("BornEnemySystem");
        holder->SetActive(false);
        spawner = holder->AddComponent<BornEnemySystem>();
        spawner->enemysInfo.bornEnemyInfo.resize(5);
        holder->SetActive(true);
        AirMove* air = Helicopter({17, 10, 0}, {8, 12});
        air->bornEnemySystem = spawner;
        spawner->enemysInfo.armoredHelicopterList.emplace_back(&air->Object());
        return air;
    }

    void Steps(int n) {
        for (int i = 0; i < n; ++i) world().Step(kStep);
    }

    bool Registered(engine::SceneObject* o) {
        const auto& list = game().enemyList;
        return std::any_of(list.begin(), list.end(), [o](const auto& h) { return h.Get() == o; });
    }

    engine::SceneObject* bar = nullptr;
    engine::SceneObject* fire = nullptr;
    ArticalTag* tag = nullptr;
};

glm::vec2 Flat(glm::vec3 p) {
    return {p.x, p.z};
}

TEST_F(AirMoveTest, KeepsItsHeightBandAndStopsApproachingAtDisPlayer) {
    struct Case {
        const char* what;
        glm::vec3 start;
        glm::vec2 band;
        float seconds;
        glm::vec3 end;
    };
    const Case cases[] = {
        // 17 units out it does not come closer, but still corrects its height.
        {"too high over open ground", {17, 20, 0}, {8, 12}, 1.0f, {17, 16, 0}},
        {"too low climbs at 4/s", {17, 6, 0}, {8, 12}, 0.3f, {17, 7.2f, 0}},
        {"too low climbs to the band's floor only", {17, 6, 0}, {8, 12}, 2.0f, {17, 8, 0}},
        {"within the band holds", {17, 10, 0}, {8, 12}, 1.0f, {17, 10, 0}},
        {"far out approaches 0.1 a step at its height",
         {60, 10, 0},
         {8, 12},
         1.0f,
         {55.07f, 10, 0}},
        // Above the band but no more than `height` over the ground: nothing lowers it.
        {"close over the ground stays", {17, 4, 0}, {2, 3}, 1.0f, {17, 4, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AirMove* air = Helicopter(c.start, c.band);
        Steps(static_cast<int>(std::lround(c.seconds / kStep)));
        const glm::vec3 p = air->Transform().Position();
        EXPECT_NEAR(p.x, c.end.x, 0.03f);
        EXPECT_NEAR(p.y, c.end.y, 0.085f);  // the floor may be passed by one step
        EXPECT_NEAR(p.z, c.end.z, 0.03f);
        world().Destroy(&air->Object());
        Steps(1);
    }
}

TEST_F(AirMoveTest, ClimbsOverAWallAheadInsteadOfFlyingIntoIt) {
    Box("Wall", {27, 7.5f, 0}, {3, 15, 20}, kBuilding);
    AirMove* air = Helicopter({31, 10, 0}, {-100, 100});
    bool inside = false;
    float x = 0;
    for (int i = 0; i < 600; ++i) {
        Steps(1);
        const glm::vec3 p = air->Transform().Position();
        inside = inside || (p.x > 25.5f && p.x < 28.5f && p.y < 15.0f);
        x = p.x;
    }
    EXPECT_FALSE(inside);
    EXPECT_LT(x, 25.0f) << "it went on over the wall";

    // Unset layers warn on every check and still look on layer 0.
    Box("Wall0", {-27, 7.5f, 0}, {3, 15, 20}, 0);
    AirMove* blind = Helicopter({-31, 10, 0}, {-100, 100});
    blind->groundLayer = 0;
    Steps(50);
    EXPECT_GT(blind->Transform().Position().y, 12.0f) << "climbs at the layer-0 wall";
}

TEST_F(AirMoveTest, OverABuildingAboveItsMaxHeightClimbsAndCirclesTheHero) {
    // The roof 10 below, the hero 17 out; a ground surface laid on the roof (here 1 cm above
    // it) counts as the roof.
    Box("Building", {18, 10, 0}, {16, 20, 30}, kBuilding);
    Box("RoofTop", {18, 19.56f, 0}, {16.5f, 0.9f, 30.5f}, kGround);
    AirMove* air = Helicopter({17, 30, 0}, {5, 12});
    Steps(25);
    glm::vec3 p = air->Transform().Position();
    EXPECT_GT(p.y, 30.0f) << "climbs instead of descending";
    EXPECT_NEAR(glm::length(Flat(p)), 17.0f, 0.05f) << "circles at its distance";
    EXPECT_GT(std::abs(p.z), 1.0f) << "round the hero";
    Steps(100);
    p = air->Transform().Position();
    EXPECT_NEAR(p.y, 38.0f, 0.7f) << "climbs until the roof is 18 below";
}

TEST_F(AirMoveTest, FiresEveryFifthOfASecondOnlyWithinRange) {
    hero().Transform().SetPosition({0, 100, 0});  // clear of the ground
    // A trigger volume in the line of fire (such as the camera's) stops no bullet.
    engine::SceneObject* volume = Box("CameraHide", {15, 100, 0}, {1, 1, 1}, 2);
    volume->GetComponent<engine::BoxCollider>()->isTrigger = true;
    engine::PhysicsWorld::Of(world()).Add(*volume->GetComponent<engine::BoxCollider>());
    struct Case {
        float distance;
        bool heroBody;
        bool fireShown;
        int shotsLow, shotsHigh;
    };
    // 2 s at 60 frames a second: a shot on the first frame in range, then every 0.2 s.
    const Case cases[] = {
        {29.9f, false, true, 0, 0},  // nothing solid along the nose (not itself): no hit
        {29.9f, true, true, 9, 10},
        {30.0f, true, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        if (c.heroBody && !hero().GetComponent<engine::BoxCollider>()) HeroBody();
        Vars().playerConfig.HP = 1000;
        AirMove* air = Helicopter({c.distance, 100, 0}, {-100, 100});
        air->disPlayer = 100;
        Frames(120);
        const int shots = 1000 - HeroHP();
        EXPECT_GE(shots, c.shotsLow);
        EXPECT_LE(shots, c.shotsHigh);
        EXPECT_EQ(fire->ActiveSelf(), c.fireShown);
        world().Destroy(&air->Object());
        Frames(1);
    }
}

TEST_F(AirMoveTest, ShotDownItPaysOnceLeavesTheListsFallsAndGoes) {
    BornEnemySystem* spawner = nullptr;
    AirMove* air = SpawnedHelicopter(spawner);
    air->wreckSeconds = 1.0f;
    engine::SceneObject* o = &air->Object();
    Steps(1);
    ASSERT_TRUE(Registered(o));
    EXPECT_EQ(bar->Transform().LocalScale(), glm::vec3(0)) << "hidden until hit";

    o->SendMessage("BeAttack", 10);
    EXPECT_EQ(air->HP, 30);
    EXPECT_EQ(tag->helth, 30);
    EXPECT_FLOAT_EQ(bar->Transform().Child(0)->LocalScale().x, 75.0f);
    Steps(15);
    EXPECT_EQ(bar->Transform().LocalScale(), glm::vec3(1)) << "grown in";

    o->SendMessage("BeAttack", 30);
    o->SendMessage("BeAttack", 30);  // a second hit in the same frame
    EXPECT_TRUE(air->IsDown());
    EXPECT_LE(tag->helth, 0);
    EXPECT_EQ(Vars().playerConfig.playerExp, 9) << "paid once";
    EXPECT_EQ(Vars().playerConfig.playerCirValue, 4);
    EXPECT_EQ(game().Kills(), 1);
    EXPECT_TRUE(spawner->enemysInfo.armoredHelicopterList.empty());
    EXPECT_FALSE(Registered(o));

    const int hp = HeroHP();
    engine::Handle<engine::SceneObject> handle(o);
    Steps(50);  // a fall of 10 takes about 1.4 s
    ASSERT_TRUE(handle);
    EXPECT_LT(o->Transform().Position().y, 10.0f) << "falling";
    Steps(50);
    EXPECT_NEAR(o->Transform().Position().y, 0.0f, 0.01f) << "on the ground";
    EXPECT_EQ(HeroHP(), hp) << "a falling helicopter does not fire";
    Steps(60);
    EXPECT_FALSE(handle) << "the wreck goes";
}

TEST_F(AirMoveTest, SwitchedOffItLeavesTheSpawnerAndGoesAFifthOfASecondLater) {
    BornEnemySystem* spawner = nullptr;
    AirMove* air = SpawnedHelicopter(spawner);
    engine::Handle<engine::SceneObject> handle(&air->Object());
    Steps(1);
    air->SetEnabled(false);
    EXPECT_TRUE(spawner->enemysInfo.armoredHelicopterList.empty());
    EXPECT_FALSE(Registered(handle.Get()));
    Steps(9);
    EXPECT_TRUE(handle);
    Steps(2);
    EXPECT_FALSE(handle);
}

}  // namespace
}  // namespace airtest
