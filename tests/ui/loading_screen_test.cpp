// The splash and the loading screen: the scene behind the counter, the counter's pace, and a
// next scene that is missing or broken.
#include <gtest/gtest.h>

#include "platform/render/components/screen_text.h"
#include "tests/core/core_fixture.h"
#include "ui/loading_components.h"
#include "ui/loding_panel.h"
#include "ui/qelvo_load_scene.h"

namespace {

// Stands a small loading screen up in code: a root object with two text children, and the screen
// component added to the root last. The constructor ends with a frame, so a test begins with the
// component already running and nothing loading.
class LoadingScreen : public coretest::CoreTest {
  protected:
    LoadingScreen() {
        RegisterLoadingComponents(engine::Registry::Global());
        // Enough objects that the load takes frames (64 objects are built per frame).
        std::string objects;
        for (int i = 0; i < 300; ++i) {
            objects +=
                (i ? "," : "") + std::string(R"({"name": "Block)") + std::to_string(i) + "\"}";
        }
        // At 64 objects a frame, 300 objects need five frames (4 × 64 = 256, then 44), far fewer
        // than the counter's hundred.
        WriteAsset("scenes/Next.json", R"({"objects": [)" + objects + "]}");
        // This is valid JSON with a misspelt key, so the failure comes from reading it as a scene,
        // not from parsing.
        WriteAsset("scenes/Broken.json", R"({"objects": [{"nmae": "typo"}]})");
        engine::SceneObject* root = world().CreateObject("QelvoLoadScene");
        engine::SceneObject* text = world().CreateObject("SliderText");
        text->Transform().SetParent(&root->Transform());
        sliderText = text->AddComponent<engine::ScreenText>();
        engine::SceneObject* version = world().CreateObject("VersionText");
        version->Transform().SetParent(&root->Transform());
        versionText = version->AddComponent<engine::ScreenText>();
        screen = root->AddComponent<QelvoLoadScene>();
        Frames();
    }

    engine::ScreenText* sliderText = nullptr;
    engine::ScreenText* versionText = nullptr;
    QelvoLoadScene* screen = nullptr;
};

TEST_F(LoadingScreen, CountsUpOnePercentAFrameAndLetsTheSceneInAtTheEnd) {
    EXPECT_FALSE(sliderText->Object().ActiveSelf()) << "hidden while nothing loads";
    EXPECT_TRUE(versionText->Object().ActiveSelf());
    EXPECT_EQ(versionText->text, Vars().gameConfig.gameVersion);
    screen->LoadSync("Next");
    EXPECT_TRUE(sliderText->Object().ActiveSelf());
    int shown = 0;
    int frames = 0;
    // The cap of 400 ends the loop if the scene never arrives; the assertion after it then fails
    // instead of the test hanging.
    while (world().SceneName() != "Next" && frames < 400) {
        Frames();
        ++frames;
        const int now = screen->CurrentProgress();
        EXPECT_GE(now, shown) << "never back";
        EXPECT_LE(now - shown, 1) << "at most one percent a frame";
        shown = now;
    }
    ASSERT_EQ(world().SceneName(), "Next");
    EXPECT_EQ(shown, 100) << "the scene comes in only at 100%";
    // Counting from 0 to 100 by at most one a frame takes at least 100 frames, even though the
    // objects are built sooner.
    EXPECT_GE(frames, 100);
    // Block299 is the last object in the file, so finding it shows that the list was built to its
    // end.
    EXPECT_TRUE(world().Find("Block299"));
    EXPECT_TRUE(world().Find("QelvoLoadScene")) << "the loading screen persists";
    Frames(2);
    EXPECT_FALSE(screen->Loading());
    EXPECT_FALSE(sliderText->Object().ActiveSelf()) << "hidden once the scene is in";
    EXPECT_FALSE(versionText->Object().ActiveSelf()) << "the whole screen";
}

TEST_F(LoadingScreen, ABrokenSceneLeavesTheCurrentOneRunning) {
    const std::string before = world().SceneName();
    screen->LoadSync("Broken");
    Frames(30);  // the bar finishes the step it was counting to
    EXPECT_EQ(world().SceneName(), before);
    EXPECT_FALSE(screen->Loading());
    EXPECT_FALSE(sliderText->Object().ActiveSelf());
}

TEST_F(LoadingScreen, TheSplashGoesOnAfterItsTimeOrStaysWhenTheSceneIsMissing) {
    // Both rounds share one world, so the splash for the missing scene is created while Next is
    // already running.
    for (const char* next : {"Next", "NotYetMade"}) {
        auto* panel = world().CreateObject("Splash")->AddComponent<LodingPanel>();
        panel->enterTime = 0.5f;
        panel->nextScene = next;
        // At 60 frames a second, 0.5 s is 30 frames: 29 stop just short of the time and the next
        // two pass it.
        Frames(29);
        EXPECT_FALSE(screen->Loading()) << next;
        Frames(2);
        EXPECT_EQ(screen->Loading(), std::string(next) == "Next") << next;
        // 200 frames leave ample room for the hundred-step count and the hiding that follows.
        Frames(200);
        if (std::string(next) == "Next") {
            EXPECT_EQ(world().SceneName(), "Next");
        }
        EXPECT_FALSE(screen->Loading());
    }
}

}  // namespace
