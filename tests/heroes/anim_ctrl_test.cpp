// The animation drivers write their hero's animator; one without an animator is reported.
#include "heroes/anim_ctrl.h"

#include <gtest/gtest.h>

#include "tests/heroes/hero_fixture.h"

namespace {

// Each test builds its own hero, so the two cover a driver created beside an animator and one
// created with none.
class AnimDrivers : public herotest::HeroTest {};

TEST_F(AnimDrivers, WriteEveryKindOfParameterAndLayerWeights) {
    engine::Animator* animator = AnimatedRig("Hulk", "Hulk");
    engine::SceneObject* hero = &animator->Object();
    auto* driver = hero->AddComponent<HulkAnimCtrl>();
    // The lookup happens inside AddComponent, since no frame has run yet. The test stops here on a
    // mismatch because the checks below read this animator.
    ASSERT_EQ(driver->animator.Get(), animator) << "found beside it when created";
    Frames();
    driver->SetAnim("Speed", 2.0f);
    // The argument's type must match the parameter's kind: 2.0f, 3 and true reach the float,
    // integer and bool getters below, and a name alone sets a trigger.
    driver->SetAnim("FitType", 3);
    driver->SetAnim("IsFit", true);
    driver->SetLayerWeight(1, 0.25f);
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 2.0f);
    EXPECT_EQ(animator->GetInteger("FitType"), 3);
    EXPECT_TRUE(animator->GetBool("IsFit"));
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 0.25f);
    driver->SetAnim("JumpDown");
    EXPECT_TRUE(animator->GetBool("JumpDown")) << "the trigger is set until consumed";
}

TEST_F(AnimDrivers, ADriverWithoutAnAnimatorIsAContentErrorAndDoesNothing) {
    engine::SceneObject* hero = world().CreateObject("Iron");
    const size_t before = world().ContentErrorCount();
    auto* driver = hero->AddComponent<IRONAnimCtrl>();
    // The report is made while the component is being added, before a frame runs.
    EXPECT_EQ(world().ContentErrorCount(), before + 1);
    driver->SetAnim("Speed", 1.0f);
    driver->SetAnim("JumpDown");
    driver->SetLayerWeight(1, 1.0f);
    // The calls above and this frame have no checks of their own; the test passes if they get
    // through without an animator.
    Frames();
}

}  // namespace
