// The vehicle templates as authored: each instantiates cleanly with the children, colliders,
// damage effects and markers that the vehicle controllers look up, drawn with the one shared
// vehicle material.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/register_game.h"
#include "enemies/artical_tag.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/sound_assets.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/render/components/mesh_renderer.h"
#include "platform/render/components/particle_system.h"
#include "tests/audio/sound_measure.h"

namespace {

using engine::SceneObject;

// What one template must contain. The paths in children start below the vehicle's root, with a
// slash for each step down; they are parts that must exist, and further parts do no harm.
struct VehicleCase {
    const char* name;
    const char* tag;
    ScencePanemlType::EnemyType kind;
    const char* damage;  // the holder of the damage effects
    int effects;         // its children, switched on by health thresholds
    std::vector<std::string> children;
};

// The damage holder is spelled Export on the traffic cars and Expore on the armed vehicles. These
// strings are looked up by name, so they have to match the templates letter for letter.
const VehicleCase kVehicles[] = {
    {"Vehicles/TrafficCar_Hatchback",
     "Car",
     ScencePanemlType::EnemyType::普通敌人,
     "Export",
     4,
     {"Forward", "EngineSound", "Car_Hatchback/Wheel_FL", "Car_Hatchback/Wheel_FR",
      "Car_Hatchback/Wheel_RL", "Car_Hatchback/Wheel_RR", "Car_Hatchback/Body_Red"}},
    {"Vehicles/TrafficCar_Saloon",
     "Car",
     ScencePanemlType::EnemyType::普通敌人,
     "Export",
     4,
     {"Forward", "Car_Saloon/Wheel_FL", "Car_Saloon/Body_Black"}},
    {"Vehicles/TrafficCar_Van",
     "Car",
     ScencePanemlType::EnemyType::普通敌人,
     "Export",
     4,
     {"Forward", "Car_Van/Wheel_RR", "Car_Van/Body_White"}},
    {"Vehicles/TrafficCar_Taxi",
     "Car",
     ScencePanemlType::EnemyType::普通敌人,
     "Export",
     4,
     {"Forward", "Car_Taxi/Wheel_RL", "Car_Taxi/Body_Yellow"}},
    {"Vehicles/ArmoredCar",
     "Enemy",
     ScencePanemlType::EnemyType::装甲车,
     "Expore",
     3,
     {"Forward", "EngineSound", "ArmoredCar/Turret/Gun/FirePoint/FX_GunFire",
      "ArmoredCar/Wheel_FL"}},
    {"Vehicles/Tank",
     "Enemy",
     ScencePanemlType::EnemyType::坦克,
     "Expore",
     3,
     {"Forward", "EngineSound", "Tank/Hull", "Tank/Track_L", "Tank/Track_R",
      "Tank/Turret/SA_Veh_Tank_Barrel/FX_CannonShot_01 (2)"}},
    {"Vehicles/Helicopter",
     "Enemy",
     ScencePanemlType::EnemyType::武装直升机,
     "Expore",
     3,
     {"FirePoint/FX_GunFire", "EngineSound", "Helicopter/MainRotor", "Helicopter/TailRotor",
      "Helicopter/Pylon_L/FirePoint_L", "Helicopter/Pylon_R/FirePoint_R"}},
};

class VehicleTemplates : public ::testing::Test {
  protected:
    // The templates name game components, so these have to be registered before the first
    // Instantiate.
    VehicleTemplates() { app::RegisterGameComponents(world.GetRegistry()); }
    ~VehicleTemplates() override { world.Shutdown(); }

    // Runs whole frames of 1/60 s and rounds up: 1/60 gives exactly one frame, 0.02 gives two.
    void Step(float seconds) {
        for (float t = 0; t < seconds; t += 1.0f / 60.0f) world.Step(1.0f / 60.0f);
    }
    engine::World world;
};

TEST_F(VehicleTemplates, InstantiateWithTheirNamedPartsCollidersAndDamageEffects) {
    for (const VehicleCase& c : kVehicles) {
        SCOPED_TRACE(c.name);
        // Opened before Instantiate so that messages logged while the template loads count in the
        // checks at the end of the loop; each vehicle gets a fresh capture.
        engine::LogCapture log;
        SceneObject* v = world.Instantiate(c.name);
        ASSERT_TRUE(v);
        EXPECT_EQ(v->Tag(), c.tag);
        for (const std::string& path : c.children) EXPECT_TRUE(v->Transform().Find(path)) << path;

        // The body collider that hits, probes and blasts find by the root's tag.
        std::vector<engine::BoxCollider*> colliders;
        // Looks at the root only. One collider that is not a trigger is enough, and triggers may
        // sit beside it.
        v->GetComponents(colliders);
        bool solid = false;
        for (engine::BoxCollider* collider : colliders) solid = solid || !collider->isTrigger;
        EXPECT_TRUE(solid);
        auto* tag = v->GetComponent<ArticalTag>();
        ASSERT_TRUE(tag);
        EXPECT_EQ(tag->enemyType, c.kind);

        // Damage effects: real particle systems, all off until the health says otherwise.
        engine::Transform* damage = v->Transform().Find(c.damage);
        ASSERT_TRUE(damage);
        // An assertion rather than an expectation, because the loop below indexes the children up
        // to this count.
        ASSERT_EQ(damage->ChildCount(), size_t(c.effects));
        for (int i = 0; i < c.effects; ++i) {
            SceneObject& effect = damage->Children()[size_t(i)]->Object();
            EXPECT_FALSE(effect.ActiveSelf()) << effect.Name();
            std::vector<engine::ParticleSystem*> systems;
            // The true argument takes in inactive objects; without it an effect that is switched
            // off, as these must be, would yield no systems.
            effect.GetComponentsInChildren(systems, true);
            EXPECT_FALSE(systems.empty()) << effect.Name();
        }

        // Every part draws a model mesh with the shared vehicle material, so vehicles batch.
        std::vector<engine::MeshRenderer*> parts;
        // Inactive parts are included, so the paint bodies a traffic car keeps hidden are held to
        // the same mesh and material rules.
        v->GetComponentsInChildren(parts, true);
        EXPECT_GE(parts.size(), 3u);
        for (engine::MeshRenderer* part : parts) {
            ASSERT_TRUE(part->SharedMesh()) << part->Object().Name();
            EXPECT_FALSE(part->SharedMesh()->Indices().empty());
            ASSERT_EQ(part->SharedMaterials().size(), 1u);
            EXPECT_EQ(part->SharedMaterial()->Name(), "Vehicles/Palette");
        }
        // Every vehicle needs this child, including the saloon, van and taxi, whose rows in the
        // table do not list it.
        auto* sound =
            v->Transform().Find("EngineSound")->Object().GetComponent<engine::AudioSource>();
        ASSERT_TRUE(sound);
        EXPECT_TRUE(sound->loop);
        EXPECT_LE(sound->volume, 0.2f) << "engines stay under the game's own sounds";
        EXPECT_EQ(sound->spatialBlend, 1.0f) << "heard from where the vehicle is";
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
        EXPECT_EQ(log.Count(engine::LogLevel::Warn), 0);
    }
}

// The last damage effect is the explosion: switched on, it leaves the vehicle a burnt wreck.
TEST_F(VehicleTemplates, ExplosionLeavesABurntWreck) {
    for (const VehicleCase& c : kVehicles) {
        SCOPED_TRACE(c.name);
        SceneObject* v = world.Instantiate(c.name);
        engine::Transform* damage = v->Transform().Find(c.damage);
        // No frame is stepped before the materials are read, so the change to the burnt look has
        // to happen within SetActive itself. The explosion must stay the last child of the holder
        // for this to switch on the right effect.
        damage->Children().back()->Object().SetActive(true);
        std::vector<engine::MeshRenderer*> parts;
        v->GetComponentsInChildren(parts, true);
        for (engine::MeshRenderer* part : parts)
            EXPECT_EQ(part->SharedMaterial()->Name(), "Vehicles/Burnt") << part->Object().Name();
    }
}

TEST_F(VehicleTemplates, DeathAndBlastEffectsPlayWhereTheyAreMade) {
    for (const char* name : {"PreFabs/FX_CarExplosion", "PreFabs/FX_VehicleWreck",
                             "PreFabs/FX_GroundCrack_Blast_01"}) {
        SCOPED_TRACE(name);
        engine::LogCapture log;
        SceneObject* fx = world.Instantiate(name);
        ASSERT_TRUE(fx);
        EXPECT_EQ(fx->Tag(), "FX");
        Step(0.1f);
        std::vector<engine::ParticleSystem*> systems;
        // Only active systems are gathered here, since nothing switches the effect on: it has to
        // play from being instantiated. The particles are summed, so a system that starts late may
        // still be at zero.
        fx->GetComponentsInChildren(systems);
        int live = 0;
        for (engine::ParticleSystem* p : systems) live += p->ParticleCount();
        EXPECT_GT(live, 0);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    }
}

// Engine and rotor loops are seamless low rumbles, and at their sources' volumes they stay
// well under the game's own effects, which play at 0.2.
TEST_F(VehicleTemplates, EngineLoopsRumbleUnderTheGameSounds) {
    // The yardstick is loudness as played, volume times the clip's RMS. If the shot clip measured
    // 0.1, shot would be 0.02 and an engine would have to stay below 0.01.
    const float shot = 0.2f * audiotest::Measure(engine::LoadSoundClip("Sounds/Gatling")->Samples(),
                                                 engine::AudioClip::kSampleRate)
                                  .rms;
    for (const VehicleCase& c : kVehicles) {
        SCOPED_TRACE(c.name);
        SceneObject* v = world.Instantiate(c.name);
        auto* source =
            v->Transform().Find("EngineSound")->Object().GetComponent<engine::AudioSource>();
        const auto clip = source->clip.Get();
        ASSERT_TRUE(clip);
        EXPECT_TRUE(clip->Loopable());
        const audiotest::SoundMeasure m =
            audiotest::Measure(clip->Samples(), engine::AudioClip::kSampleRate);
        EXPECT_GE(m.seconds, 1.0f);
        EXPECT_LT(m.brightness, 1500.0f) << "a rumble, not a whine";
        // Without this lower bound a silent clip would pass the loudness limit below.
        EXPECT_GT(m.rms, 0.02f) << "audible on its own";
        EXPECT_LT(source->volume * m.rms, 0.5f * shot);
    }
}

TEST_F(VehicleTemplates, TrafficCarShowsOnePaint) {
    SceneObject* car = world.Instantiate("Vehicles/TrafficCar_Saloon");
    // Counted after a few frames rather than straight after Instantiate, so the car's components
    // have had their first updates.
    Step(0.1f);
    int shown = 0, paints = 0;
    for (engine::Transform* part : car->Transform().Find("Car_Saloon")->Children()) {
        // With position 0, rfind can match only at the start, so this is a prefix test: Body_Black
        // is counted, Wheel_FL is skipped.
        if (part->Object().Name().rfind("Body_", 0) != 0) continue;
        ++paints;
        shown += part->Object().ActiveSelf() ? 1 : 0;
    }
    // Makes sure there is a choice of paints, so that a car with a single body cannot pass.
    EXPECT_GE(paints, 4);
    EXPECT_EQ(shown, 1);
}

TEST_F(VehicleTemplates, TankBarrelIsTheGrabbableUnderTheTurret) {
    SceneObject* tank = world.Instantiate("Vehicles/Tank");
    engine::Transform* turret = tank->Transform().Find("Tank/Turret");
    ASSERT_TRUE(turret);
    SceneObject& barrel = turret->Find("SA_Veh_Tank_Barrel")->Object();
    // The barrel carries a tag of its own, apart from the one on the tank's root that gives the
    // enemy type.
    auto* tag = barrel.GetComponent<ArticalTag>();
    ASSERT_TRUE(tag);
    EXPECT_TRUE(tag->isGrabable);
    EXPECT_EQ(tag->articalType, ArticlesType::坦克炮口);
    ASSERT_TRUE(barrel.GetComponent<engine::BoxCollider>());
    EXPECT_TRUE(barrel.GetComponent<engine::BoxCollider>()->isTrigger)
        << "it rides the turning turret: a trigger, so the grab sensor sees it";
    // Turning the turret carries the barrel and its muzzle flash along.
    const glm::vec3 before = barrel.Transform().Position();
    // A quarter turn moves a point at distance d from the turret's axis by about 1.41 d, so the
    // barrel's origin has to lie at least some 0.36 m off that axis.
    turret->SetLocalEulerAngles({0, 90, 0});
    EXPECT_GT(glm::distance(before, barrel.Transform().Position()), 0.5f);

    // The separate barrel template must have the same article type as the mounted one, so code
    // that goes by the type treats both alike.
    SceneObject* loose = world.Instantiate("Vehicles/TankBarrel");
    ASSERT_TRUE(loose && loose->GetComponent<ArticalTag>());
    EXPECT_EQ(loose->GetComponent<ArticalTag>()->articalType, ArticlesType::坦克炮口);
}

// The tank restarts its muzzle flash by switching it off and on: the one-shot burst replays.
TEST_F(VehicleTemplates, CannonFlashReplaysEachTimeItIsSwitchedOn) {
    SceneObject* tank = world.Instantiate("Vehicles/Tank");
    SceneObject& flash =
        tank->Transform().Find("Tank/Turret/SA_Veh_Tank_Barrel/FX_CannonShot_01 (2)")->Object();
    std::vector<engine::ParticleSystem*> systems;
    flash.GetComponentsInChildren(systems, true);
    ASSERT_FALSE(systems.empty());
    // The second round is the real check of the replay; the first only shows that the flash works
    // once.
    for (int shot = 0; shot < 2; ++shot) {
        SCOPED_TRACE(shot);
        flash.SetActive(false);
        flash.SetActive(true);
        Step(0.05f);
        EXPECT_GT(systems[0]->ParticleCount(), 0);
        // Long enough for the burst to die out, so particles seen in the next round cannot be left
        // over from this one.
        Step(2.0f);
        EXPECT_FALSE(systems[0]->IsAlive()) << "a one-shot flash, over by now";
    }
}

// The wheels turn by the distance the car rolls (a wheel of radius r turns 1/r radians a
// metre, top forward), back when it backs up, and not at all when it is moved far at once.
TEST_F(VehicleTemplates, WheelsRollAsTheCarMoves) {
    SceneObject* car = world.Instantiate("Vehicles/TrafficCar_Hatchback");
    // One frame at the starting place, so that the move below is measured from there.
    Step(1.0f / 60.0f);
    engine::Transform& wheel = *car->Transform().Find("Car_Hatchback/Wheel_FL");
    // Has to agree with the wheel radius of the hatchback template, as the expected angles are
    // derived from it.
    const float r = 0.31f;
    auto pitch = [&] {  // the wheel's turn about x, from its up axis
        // Turning the up axis by an angle a about x gives (0, cos a, sin a), so atan2 of z and y
        // returns a, positive when the top goes towards +z. The result wraps at half a turn, which
        // is why the rolls tested are small.
        const glm::vec3 up = wheel.LocalRotation() * glm::vec3(0, 1, 0);
        return std::atan2(up.z, up.y);
    };
    car->Transform().SetPosition({0, 0, 0.5f * r});  // half a radian forward
    Step(1.0f / 60.0f);
    EXPECT_NEAR(pitch(), 0.5f, 1e-3f) << "the top turns forward";
    // Positions are absolute: the car goes back by 0.25 r, about 0.08 m, which takes the wheel
    // from 0.5 to 0.25 radians.
    car->Transform().SetPosition({0, 0, 0.25f * r});
    Step(1.0f / 60.0f);
    EXPECT_NEAR(pitch(), 0.25f, 1e-3f);
    // Rolled out, these 40 m in one frame would add about 129 radians; the angle has to stay at
    // 0.25 instead.
    car->Transform().SetPosition({0, 0, 40});
    Step(1.0f / 60.0f);
    EXPECT_NEAR(pitch(), 0.25f, 1e-3f) << "a jump is no roll";
}

TEST_F(VehicleTemplates, HelicopterRotorsSpin) {
    SceneObject* heli = world.Instantiate("Vehicles/Helicopter");
    engine::Transform* mainRotor = heli->Transform().Find("Helicopter/MainRotor");
    engine::Transform* tailRotor = heli->Transform().Find("Helicopter/TailRotor");
    const glm::quat main0 = mainRotor->LocalRotation(), tail0 = tailRotor->LocalRotation();
    Step(0.05f);
    // The dot product of two unit quaternions is the cosine of half the angle between them, so
    // 0.999 stands for a turn of about 5 degrees. The absolute value is needed because q and -q
    // are the same rotation.
    EXPECT_LT(std::abs(glm::dot(main0, mainRotor->LocalRotation())), 0.999f);
    EXPECT_LT(std::abs(glm::dot(tail0, tailRotor->LocalRotation())), 0.999f);
}

TEST_F(VehicleTemplates, TestSceneShowsEveryVehicleCleanly) {
    engine::LogCapture log;
    world.LoadSceneNow("VehicleTest");
    Step(1.0f);
    for (const VehicleCase& c : kVehicles) {
        // The sizeof of the literal counts its terminating null, hence the minus 1: nine
        // characters go. The next line drops the 11 of TrafficCar_ as well, so
        // Vehicles/TrafficCar_Saloon is sought as Saloon and Vehicles/Tank as Tank.
        const std::string name = std::string(c.name).substr(sizeof("Vehicles/") - 1);
        const std::string shown = name.rfind("TrafficCar_", 0) == 0 ? name.substr(11) : name;
        EXPECT_TRUE(world.Find(shown)) << shown;
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

}  // namespace
