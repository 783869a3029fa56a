// The authored weapon templates and the firing range: they load, carry what their code
// expects, and fire.

#include "enemies/projectiles/bullect_icon.h"
#include "enemies/projectiles/bullect_spider.h"
#include "enemies/projectiles/exploding_projectile.h"
#include "enemies/projectiles/is_bullect.h"
#include "enemies/projectiles/projectile_actor.h"
#include "enemies/projectiles/rocket_moce.h"
#include "enemies/projectiles/weapon_demo.h"
#include "platform/audio/register_audio_components.h"
#include "platform/render/components/mesh_renderer.h"
#include "platform/render/material_assets.h"
#include "platform/render/register_render_components.h"
#include "tests/enemies/projectiles/projectile_fixture.h"

namespace projtest {
namespace {

// Works on the shipped assets instead of the small templates of the base fixture, so an edit to an
// authored template can fail these tests without any code change.
class WeaponContentTest : public ProjectileTest {
  protected:
    // The base constructor has already registered the physics and enemy components. The render and
    // audio types and the loaders are added here, before a test loads a template that names them.
    WeaponContentTest() {
        engine::SetAssetRoot(HEROCITY_ASSET_DIR);
        engine::InstallRenderAssetLoaders();
        engine::RegisterRenderComponents(engine::Registry::Global());
        engine::RegisterAudioComponents(engine::Registry::Global());
    }

    // Returns the template's original, not an instance placed in the scene. A failed load is
    // reported with its error text and gives null, so callers assert on the result before using
    // it.
    engine::SceneObject* Load(const std::string& name) {
        std::string error;
        engine::SceneObject* original = world().LoadTemplate(name, &error);
        EXPECT_NE(original, nullptr) << name << ": " << error;
        return original;
    }
};

TEST_F(WeaponContentTest, ProjectileTemplatesCarryTheirPartsInTheirPlaces) {
    engine::SceneObject* rocket = Load("PreFabs/Projectiles/Rocket");
    ASSERT_NE(rocket, nullptr);
    auto* moce = rocket->GetComponentInChildren<RocketMoce>(true);
    ASSERT_NE(moce, nullptr);
    EXPECT_EQ(moce->Transform().Parent(), &rocket->Transform()) << "on a child of the body";
    EXPECT_NE(rocket->GetComponent<engine::Rigidbody>(), nullptr);
    // The position among the children is checked as well as the name, so reordering them in the
    // template fails here.
    EXPECT_EQ(moce->Transform().Child(1)->Object().Name(), "Explosion");
    EXPECT_FALSE(moce->Transform().Child(1)->Object().ActiveSelf());
    EXPECT_EQ(moce->expor.Name(), "PreFabs/FX_RocketBlast");

    // These three share one layout: child 0 is the burst, switched off until it is needed, child 1
    // holds the visible mesh, and child 2 is the trail.
    for (const char* name : {"PreFabs/Projectiles/HomingMissile", "PreFabs/Projectiles/SpiderShot",
                             "PreFabs/Projectiles/PlainRound"}) {
        SCOPED_TRACE(name);
        engine::SceneObject* shot = Load(name);
        ASSERT_NE(shot, nullptr);
        ASSERT_EQ(shot->Transform().ChildCount(), 3u) << "burst, body, trail";
        EXPECT_FALSE(shot->Transform().Child(0)->Object().ActiveSelf());
        EXPECT_NE(
            shot->Transform().Child(1)->Object().GetComponentInChildren<engine::MeshRenderer>(true),
            nullptr);
    }
    engine::SceneObject* shell = Load("PreFabs/Projectiles/MechShell");
    ASSERT_NE(shell, nullptr);
    EXPECT_EQ(shell->GetComponent<ISBullect>()->bulletIndex, 2);
    // The child is looked up by its exact name, so the name in the template and the one written
    // here have to change together.
    EXPECT_NE(shell->FindChild("Fx_怪死亡爆炸"), nullptr);
    for (const char* name :
         {"PreFabs/Projectiles/TracerRound", "PreFabs/Projectiles/SalvoMissile"}) {
        engine::SceneObject* round = Load(name);
        ASSERT_NE(round, nullptr);
        EXPECT_NE(round->GetComponent<ExplodingProjectile>(), nullptr) << name;
    }
    EXPECT_EQ(world().ContentErrorCount(), 0u) << world().FirstContentError();
}

TEST_F(WeaponContentTest, TheSoldiersWeaponsFireRoundsFlashesShellsAndRockets) {
    // One unit thick and centred at -0.5, so that its top lies at y = 0, with the weapons 1.2
    // above it.
    Target("Ground", {0, -0.5f, 0}, {100, 1, 100});
    engine::SceneObject* rifle =
        world().Instantiate("PreFabs/Weapons/SoldierRifle", {0, 1.2f, 0}, glm::quat(1, 0, 0, 0));
    ASSERT_NE(rifle, nullptr);
    // Firing starts inside the call: the round, flash and casing are counted before a single frame
    // runs.
    rifle->GetComponent<projectileActor>()->FireStart();
    EXPECT_EQ(Named("TracerRound").size(), 1u);
    EXPECT_EQ(Named("MuzzleFlash").size(), 1u);
    EXPECT_EQ(Named("ShellCasing").size(), 1u);
    Seconds(1.0f);
    EXPECT_GE(Named("TracerRound").size(), 3u) << "it keeps firing while held";

    // The rifle is not released and keeps firing through the rest of the test. The launcher stands
    // 3 units to its side, and its rocket is counted under a name of its own.
    engine::SceneObject* launcher =
        world().Instantiate("PreFabs/Weapons/RocketLauncher", {3, 1.2f, 0}, glm::quat(1, 0, 0, 0));
    ASSERT_NE(launcher, nullptr);
    launcher->GetComponent<projectileActor>()->Fire();
    ASSERT_EQ(Named("EnemyRocket").size(), 1u);
    EXPECT_FALSE(Named("EnemyRocket")[0]->GetComponentInChildren<RocketMoce>()->isPlayer);
    // Lets the rounds and the rocket fly on, so that content errors raised after the shot are
    // counted too.
    Seconds(2.0f);
    EXPECT_EQ(world().ContentErrorCount(), 0u) << world().FirstContentError();
}

TEST_F(WeaponContentTest, TheFiringRangeRunsWithoutContentErrors) {
    world().LoadSceneNow("WeaponTest");
    // The lookups below see only objects still in the world, so the effects must be present at the
    // three-second mark; having appeared earlier is not enough.
    Seconds(3.0f);
    EXPECT_EQ(world().ContentErrorCount(), 0u) << world().FirstContentError();
    EXPECT_FALSE(Named("Explosion").empty()) << "a rocket has met the crate";
    EXPECT_FALSE(Named("FX_ExplosionSmall").empty()) << "a salvo has reached its target";
}

}  // namespace
}  // namespace projtest
