// The authored helicopter that the crime-level spawner sends.
#include <gtest/gtest.h>

#include "app/register_game.h"
#include "enemies/air_move.h"
#include "enemies/artical_tag.h"
#include "modes/city/city_builder.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/builtin_components.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "tests/core/core_fixture.h"

namespace airtest {
namespace {

// Works on the real assets with the whole game registered, both done in the constructor so that
// the test body can load the template at once.
class HelicopterContentTest : public coretest::CoreTest {
  protected:
    HelicopterContentTest() {
        engine::SetAssetRoot(HEROCITY_ASSET_DIR);
        app::RegisterGameComponents(engine::Registry::Global());
    }
};

// First reads the values and parts of the untouched helicopter, then shoots it down and follows
// the same object through its fall and crash. The second half relies on the wreck staying in the
// world, as it keeps reading paths and times from its AirMove.
TEST_F(HelicopterContentTest, TheHelicopterFliesOverTheCityWithItsGunBarAndEffects) {
    const char* name = "PreFabs/Enemy/Helicopter";
    std::string error;
    ASSERT_TRUE(world().LoadTemplate(name, &error)) << error;
    engine::SceneObject* o = world().Instantiate(name, glm::vec3(0, 16, 0), glm::quat(1, 0, 0, 0));
    ASSERT_TRUE(o);
    // Lets the components start before they are inspected.
    Frames(1);
    EXPECT_EQ(world().ContentErrorCount(), 0u);
    EXPECT_EQ(o->Tag(), "Enemy") << "rounds, thrown props and the wingmen find it by tag";
    const auto* tag = o->GetComponent<ArticalTag>();
    ASSERT_TRUE(tag);
    EXPECT_EQ(tag->enemyType, ScencePanemlType::EnemyType::武装直升机);
    EXPECT_TRUE(o->GetComponent<engine::Rigidbody>());
    // The helicopter carries colliders of both kinds, so the loop goes through the whole component
    // list and notes which kinds turn up; a single lookup would show just one of them.
    bool body = false, trigger = false;
    for (size_t i = 0; i < o->ComponentCount(); ++i) {
        if (auto* c = dynamic_cast<engine::Collider*>(o->ComponentAt(i))) {
            (c->isTrigger ? trigger : body) = true;
        }
    }
    EXPECT_TRUE(body && trigger) << "a body to be hit and a volume that meets other enemies";

    const auto* air = o->GetComponent<AirMove>();
    ASSERT_TRUE(air);
    EXPECT_GT(air->defaultHp, 0);
    // The template stores the layers as plain values, so renumbering the city's constants without
    // editing the asset fails here.
    EXPECT_EQ(air->groundLayer, city::layers::kGround) << "the city's streets and roofs";
    EXPECT_EQ(air->buildingLayer, city::layers::kClimbWall) << "the city's building bodies";
    EXPECT_LT(air->plyerHeight.x, air->plyerHeight.y);
    EXPECT_GT(air->plyerHeight.x, air->height) << "it flies above the street lamps";
    ASSERT_TRUE(air->fitCtrl) << "the nose gun's fire effect";
    EXPECT_FALSE(air->fitCtrl->ActiveSelf()) << "off until the hero is in range";
    ASSERT_TRUE(air->hpCube);
    EXPECT_FALSE(air->hpCube->Transform().Children().empty()) << "the fill";
    EXPECT_EQ(air->hpCube->Transform().LocalScale(), glm::vec3(0.0f)) << "hidden";
    // Both paths are relative to the helicopter's root, and the effects must start switched off
    // for the later checks to mean anything.
    for (const std::string& path : {air->fallEffectPath, air->crashEffectPath}) {
        ASSERT_TRUE(o->FindChild(path)) << path;
        EXPECT_FALSE(o->FindChild(path)->ActiveSelf()) << path;
    }

    // Shot down, it burns as it falls and ends a still, silent wreck.
    o->SendMessage("BeAttack", 100000);
    Frames(2);
    EXPECT_TRUE(o->FindChild(air->fallEffectPath)->ActiveSelf());
    // The fall time comes from the component, so tuning it does not break the test. With
    // fallSeconds at 3 this steps 185 frames: 180 for the fall and 5 to spare.
    Frames(static_cast<int>(air->fallSeconds * 60.0f) + 5);
    EXPECT_TRUE(o->FindChild(air->crashEffectPath)->ActiveSelf());
    std::vector<engine::Rotator*> rotors;
    o->GetComponentsInChildren(rotors);
    // Without this check the loop below would pass on a model that has no rotors.
    EXPECT_FALSE(rotors.empty());
    for (const engine::Rotator* rotor : rotors) EXPECT_FALSE(rotor->Enabled());
    std::vector<engine::AudioSource*> sounds;
    o->GetComponentsInChildren(sounds);
    for (const engine::AudioSource* sound : sounds) EXPECT_FALSE(sound->IsPlaying());
}

}  // namespace
}  // namespace airtest
