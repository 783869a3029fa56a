/*
 * Presents a house ad over the game and follows it until its finish callback reports whether the
 * show was watched. One test waits out the countdown and presses the close button; the other
 * destroys the panel early. Both expect exactly one report, collected in a local list that the
 * callback holds by reference.
 */
#include "platform/ui/house_ad.h"
#include "platform/ui/selectable.h"
#include "tests/ui/ui_fixture.h"

namespace uitest {
namespace {

using engine::TouchPhase;

TEST_F(UiTest, HouseAdCountsDownOnRealTimeThenItsCloseButtonEndsTheShow) {
    std::vector<bool> finished;
    engine::HouseAdShow show;
    show.rewarded = true;
    show.countdownSeconds = 1.0;
    show.finish = [&finished](bool watched) { finished.push_back(watched); };
    world().GetClock().timeScale = 0.0f;  // shown over a paused game
    engine::ui::HouseAdPanel* panel = engine::ui::HouseAdPanel::Present(show);
    ASSERT_TRUE(panel);
    Frame();
    EXPECT_FALSE(panel->CloseButton()->Object().ActiveSelf())
        << "no close button during the countdown";
    // A touch on the game's widgets below is taken by the ad.
    engine::SceneObject* under = Widget(nullptr, "GameButton", {100, 100}, {-500, -300});
    LayOut();
    EXPECT_NE(engine::ui::UiEventSystem::Of(world()).RaycastObject({140, 60}), under);
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_EQ(panel->SecondsLeft(), 0.0);
    EXPECT_TRUE(panel->CloseButton()->Object().ActiveSelf());
    // The end of the countdown only brings up the button; the show is not over until that is
    // pressed.
    EXPECT_TRUE(finished.empty());
    panel->CloseButton()->Press();
    Frame();
    EXPECT_EQ(finished, std::vector<bool>{true});
    EXPECT_EQ(world().Find("HouseAd"), nullptr);
    world().GetClock().timeScale = 1.0f;
}

TEST_F(UiTest, HouseAdTakenAwayEarlyStillEndsTheShowUnrewarded) {
    std::vector<bool> finished;
    engine::HouseAdShow show;
    show.finish = [&finished](bool watched) { finished.push_back(watched); };
    engine::ui::HouseAdPanel* panel = engine::ui::HouseAdPanel::Present(show);
    Frame();
    world().Destroy(&panel->Object());
    Frame();
    // Destroying the panel counts as not watched, and the caller still gets its one answer.
    EXPECT_EQ(finished, std::vector<bool>{false});
}

}  // namespace
}  // namespace uitest
