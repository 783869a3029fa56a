#pragma once
// A world of its own for tests of effects and the components on them: it is made after the
// physics and render types are registered, so the effect templates load in it (the hero test
// world has read the configuration, and tried its templates, before those types were known).

#include "platform/physics/register_physics_components.h"
#include "platform/render/register_render_components.h"
#include "tests/heroes/hero_fixture.h"

namespace herotest {

class EffectWorldTest : public HeroTest {
  protected:
    ~EffectWorldTest() override { fx_.Shutdown(); }

    /// The world the test builds in.
    engine::World& fx() { return fx_; }
    /// Runs frames of 1/60 s.
    void FxFrames(int n = 1) {
        for (int i = 0; i < n; ++i) fx_.Step(1.0f / 60.0f);
    }
    /// Runs frames of 1/60 s worth `seconds`.
    void FxSeconds(float seconds) { FxFrames(int(seconds * 60 + 0.5f)); }

  private:
    static bool RegisterTypes() {
        engine::RegisterPhysicsComponents(engine::Registry::Global());
        engine::RegisterRenderComponents(engine::Registry::Global());
        return true;
    }

    bool registered_ = RegisterTypes();
    engine::World fx_;
};

}  // namespace herotest
