#pragma once
// A core test world that reads the game's own assets (the heroes' animator controllers,
// skins and materials) and knows the heroes' components.

#include "app/register_game.h"
#include "heroes/hero_components.h"
#include "platform/anim/animator.h"
#include "platform/anim/controller.h"
#include "platform/anim/stick_rig.h"
#include "platform/render/material_assets.h"
#include "tests/core/core_fixture.h"

namespace herotest {

/// Counts the "BeAttack" messages an object receives and the damage they carry.
class HitProbe : public engine::Component {
  public:
    int hits = 0;
    int damage = 0;
    void BeAttack(int amount) {
        ++hits;
        damage += amount;
    }
    static void Describe(engine::TypeBuilder<HitProbe>& t) {
        t.Name("HeroTest.HitProbe").Method("BeAttack", &HitProbe::BeAttack);
    }
};

/// Registers every component type of the game before the test world is made (list it as the
/// first base): the world then loads the templates that nest effects, instead of remembering
/// them as broken when the configuration names them.
struct GameTypesFirst {
    GameTypesFirst() { app::RegisterGameComponents(engine::Registry::Global()); }
};

class HeroTest : public coretest::CoreTest {
  protected:
    HeroTest() {
        engine::SetAssetRoot(HEROCITY_ASSET_DIR);
        engine::InstallAnimAssetLoaders();
        engine::InstallRenderAssetLoaders();
        RegisterHeroComponents(engine::Registry::Global());
        engine::Registry::Global().Register<HitProbe>();
    }

    /// A humanoid rig named `name` with an animator running the game's controller NAME
    /// ("Hulk", "Iron", ...).
    engine::Animator* AnimatedRig(const char* name, const std::string& controller) {
        auto* a = engine::BuildStickRig(world(), name)->AddComponent<engine::Animator>();
        a->SetController(engine::LoadAnimatorController(controller));
        return a;
    }

    /// An object at a position with a hit probe, tagged.
    HitProbe* Target(const char* tag, glm::vec3 position) {
        engine::SceneObject* o = world().CreateObject(tag);
        o->SetTag(tag);
        o->Transform().SetPosition(position);
        return o->AddComponent<HitProbe>();
    }
};

}  // namespace herotest
