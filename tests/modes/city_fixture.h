#pragma once
// A stepped world on the real assets folder (the city's plans, materials and textures) with
// the render, enemy and modes components registered.

#include "enemies/enemies_components.h"
#include "modes/city/city_generator.h"
#include "modes/modes_components.h"
#include "platform/engine/engine.h"
#include "platform/physics/register_physics_components.h"
#include "platform/render/register_render_components.h"
#include "tests/engine/engine_fixture.h"

namespace citytest {

class CityTest : public enginetest::EngineTest {
  protected:
    CityTest() {
        engine::SetAssetRoot(HEROCITY_ASSET_DIR);
        engine::Assets::ClearCache();
        engine::RegisterRenderComponents(engine::Registry::Global());
        engine::RegisterPhysicsComponents(engine::Registry::Global());
        RegisterEnemiesComponents(engine::Registry::Global());
        RegisterModesComponents(engine::Registry::Global());
    }
    ~CityTest() override {
        world().Shutdown();
        engine::Assets::ClearCache();
    }

    /// A city object whose generator runs with these settings.
    CityGenerator& MakeCity(const std::string& plan, int seed = 0, bool batched = true) {
        engine::SceneObject* o = world().CreateObject("City");
        o->SetActive(false);
        auto* g = o->AddComponent<CityGenerator>();
        g->plan = plan;
        g->seed = seed;
        g->staticBatching = batched;
        o->SetActive(true);
        return *g;
    }
};

}  // namespace citytest
