// An effect's motion over its life, in a world stepped at 1/60 s: growth that then leaves the
// scale to others (the skills tween the dark hole away), fading, and the two ends of life.
#include "platform/render/components/effect_animator.h"

#include <gtest/gtest.h>

#include "platform/render/components/mesh_renderer.h"
#include "platform/render/register_render_components.h"
#include "tests/engine/engine_fixture.h"

namespace {

class EffectAnimatorTest : public enginetest::EngineTest {
  protected:
    EffectAnimatorTest() { engine::RegisterRenderComponents(world().GetRegistry()); }

    /// A copy of a box effect whose animator has the given fields (JSON object members).
    engine::EffectAnimator* Effect(const std::string& name, const std::string& fields) {
        WriteAsset("templates/Fx/" + name + ".json", R"({"object": {"name": ")" + name +
                                                         R"(", "components": [
            {"type": "MeshRenderer"},
            {"type": "EffectAnimator", "fields": {)" + fields +
                                                         "}}]}}");
        engine::SceneObject* o = world().Instantiate("Fx/" + name);
        return o ? o->GetComponent<engine::EffectAnimator>() : nullptr;
    }
};

TEST_F(EffectAnimatorTest, GrowsThenLeavesTheScaleToOthers) {
    engine::EffectAnimator* a = Effect("Grow", R"("scaleFrom": [0.1, 0.1, 0.1], "scaleTime": 0.5)");
    ASSERT_NE(a, nullptr);
    EXPECT_NEAR(a->Transform().LocalScale().x, 0.1f, 1e-5f);
    Frames(15);
    const float half = a->Transform().LocalScale().x;
    EXPECT_GT(half, 0.55f);  // eased: most of the way at half time
    EXPECT_LT(half, 1.0f);
    Frames(20);
    EXPECT_FLOAT_EQ(a->Transform().LocalScale().x, 1.0f);
    a->Transform().SetLocalScale(glm::vec3(0.3f));  // as a tween would
    Frames(5);
    EXPECT_FLOAT_EQ(a->Transform().LocalScale().x, 0.3f);
}

TEST_F(EffectAnimatorTest, FadesOutTintedAndEndsByDestroyOrSwitchOff) {
    engine::Handle<engine::SceneObject> gone(&Effect("Gone", R"("lifetime": 1)")->Object());
    engine::EffectAnimator* off =
        Effect("Off", R"("lifetime": 1, "endAction": "Deactivate", "fadeOut": 0.5,
                         "tint": [1, 0, 0, 0.8])");
    ASSERT_NE(off, nullptr);
    auto* renderer = off->Object().GetComponent<engine::MeshRenderer>();
    Frames(45);  // 0.75 s: half way through the fade
    const glm::vec4 c = renderer->Material()->Color();
    EXPECT_NEAR(c.r, 1.0f, 1e-5f);
    EXPECT_NEAR(c.g, 0.0f, 1e-5f);
    EXPECT_NEAR(c.a, 0.8f * 0.5f, 0.03f);
    Frames(20);
    EXPECT_FALSE(gone);
    EXPECT_FALSE(off->Object().ActiveSelf());
    off->Object().SetActive(true);  // replays from the start
    EXPECT_NEAR(off->Age(), 0.0f, 1e-6f);
    EXPECT_NEAR(renderer->Material()->Color().a, 0.8f, 1e-5f);
}

}  // namespace
