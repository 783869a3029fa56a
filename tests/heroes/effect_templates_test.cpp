// The effect templates of the configuration asset: each one loads, shows something, carries
// damage where a skill relies on it, and goes (or switches itself off) when its time is up.
#include <gtest/gtest.h>

#include <string>

#include "core/manager_vars.hpp"
#include "heroes/magic_fit.h"
#include "platform/engine/log.h"
#include "platform/render/components/effect_animator.h"
#include "platform/render/components/particle_system.h"
#include "platform/render/components/renderer.h"
#include "platform/render/render_service.h"
#include "tests/heroes/effect_world.h"

namespace {

using EffectTemplates = herotest::EffectWorldTest;

TEST_F(EffectTemplates, ConfigurationNamesOnlyTemplatesThatLoad) {
    // As at start-up: every component type is known before the configuration is read.
    engine::LogCapture log;
    ManagerVars::ReloadForTests();
    for (const std::string& line : log.Lines()) {
        EXPECT_EQ(line.find("PreFabs/FX_"), std::string::npos) << line;
        EXPECT_EQ(line.find("PreFabs/PoolObject"), std::string::npos) << line;
    }
    const ManagerVars& vars = ManagerVars::GetManagerVars();
    ASSERT_EQ(vars.res.effectInfo.size(), 10u);
    for (const auto& effect : vars.res.effectInfo) {
        EXPECT_NE(fx().LoadTemplate(effect.effectGo.Name()), nullptr) << effect.effectGo.Name();
    }
}

TEST_F(EffectTemplates, EachEffectShowsAndEndsAfterItsLifetime) {
    struct Case {
        const char* name;
        float lifetime;
        bool switchesOff;  // a child the hero switches on and off, rather than a one-shot
        bool damages;      // carries a MagicFit volume
    };
    const Case cases[] = {
        {"FX_Hit", 0.6f, false, false},
        {"FX_HoldHit", 0.9f, false, false},
        {"FX_GroundSmash", 3.0f, false, true},
        {"FX_DarkHole", 5.5f, false, false},
        {"FX_Recover", 5.5f, false, false},
        {"FX_LevelUp", 2.5f, false, false},
        {"FX_Dash", 10.0f, false, false},
        {"FX_PowerUp", 10.0f, true, false},
        {"FX_Laser", 10.0f, true, true},
        {"FX_EnergyBall", 12.0f, false, false},
        {"FX_EnergyBallFlash", 0.4f, false, false},
        {"FX_EnergyBallHit", 1.5f, false, true},
        {"FX_EnergyStorm", 10.0f, false, true},
        {"PoolObject", 1.5f, true, false},
    };
    engine::RenderService::Of(fx());  // the particles run on the null back end
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = std::string("PreFabs/") + c.name;
        engine::LogCapture log;
        engine::Handle<engine::SceneObject> effect(
            fx().Instantiate(name, glm::vec3(0, 1, 0), glm::quat(1, 0, 0, 0)));
        ASSERT_TRUE(effect);
        std::vector<engine::Renderer*> shown;
        effect->GetComponentsInChildren(shown);
        EXPECT_GE(shown.size(), 2u);
        std::vector<MagicFit*> damage;
        effect->GetComponentsInChildren(damage);
        EXPECT_EQ(!damage.empty(), c.damages);
        EXPECT_FLOAT_EQ(effect->GetComponent<engine::EffectAnimator>()->lifetime, c.lifetime);

        FxSeconds(c.lifetime - 0.1f);
        ASSERT_TRUE(effect);
        EXPECT_TRUE(effect->ActiveSelf());
        FxSeconds(0.2f);
        if (c.switchesOff) {
            ASSERT_TRUE(effect);
            EXPECT_FALSE(effect->ActiveSelf());
            // Switched on again it plays from the start, its one-shot particles too.
            effect->SetActive(true);
            FxFrames(6);
            std::vector<engine::ParticleSystem*> emitters;
            effect->GetComponentsInChildren(emitters);
            for (engine::ParticleSystem* p : emitters) EXPECT_GT(p->ParticleCount(), 0);
            FxSeconds(c.lifetime - 0.2f);
            EXPECT_TRUE(effect->ActiveSelf());
            fx().Destroy(effect.Get());
            FxFrames();
        }
        EXPECT_FALSE(effect);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
        EXPECT_EQ(log.Count(engine::LogLevel::Warn), 0);
    }
}

}  // namespace
