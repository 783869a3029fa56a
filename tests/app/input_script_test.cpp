// Input scripts: what they may hold, what is refused (with the event named), and events
// reaching the input service in the frame their time comes.
#include "app/input_script.h"

#include <gtest/gtest.h>

#include "app/frame_driver.h"
#include "platform/engine/engine.h"
#include "platform/ui/selectable.h"
#include "tests/ui/ui_fixture.h"

namespace {

using app::ScriptEvent;

// Follows an input script from JSON text to its effect in the game. The parser yields a list of
// events in time order or an error text, and a ScriptPlayer hands the due events to the input
// service frame by frame. ScriptedFrames feeds the player through the headless driver, while
// ScriptedClicks runs the frame steps by hand on a UI canvas. Both keep their own clock and
// advance it after the world's step, so the player is given the time at which the frame starts.
TEST(InputScript, ReadsEveryKindOfEvent) {
    std::string error;
    const auto events = app::ParseInputScript(R"([
        {"t": 0, "key": "W", "down": true},
        {"t": 0, "button": "dpleft", "down": false},
        {"t": 0.5, "axis": "Vertical", "value": -0.25},
        {"t": 1, "touch": 2, "phase": "move", "x": 10, "y": 20.5},
        {"t": 1, "click": "Canvas/PlayBtn"}])",
                                              error);
    ASSERT_TRUE(events) << error;
    ASSERT_EQ(events->size(), 5u);
    const ScriptEvent& key = (*events)[0];
    EXPECT_EQ(key.kind, ScriptEvent::Kind::Key);
    EXPECT_EQ(key.key, engine::Key::W) << "names in any case";
    EXPECT_TRUE(key.down);
    EXPECT_EQ((*events)[1].button, engine::GamepadButton::DpadLeft);
    EXPECT_FALSE((*events)[1].down);
    EXPECT_EQ((*events)[2].axis, engine::InputAxis::Vertical);
    EXPECT_FLOAT_EQ((*events)[2].value, -0.25f);
    EXPECT_DOUBLE_EQ((*events)[2].t, 0.5);
    const ScriptEvent& touch = (*events)[3];
    EXPECT_EQ(touch.touch, 2);
    EXPECT_EQ(touch.phase, engine::TouchPhase::Moved);
    // The event keeps the position as written. The vertical flip happens later, on the way to the
    // input service's touches.
    EXPECT_EQ(touch.position, glm::vec2(10, 20.5f));
    EXPECT_EQ((*events)[4].path, "Canvas/PlayBtn");
    // Success with an empty list must stay distinct from a refused script, which returns no list
    // at all.
    EXPECT_TRUE(app::ParseInputScript("[]", error)) << "an empty script plays nothing";
}

TEST(InputScript, RefusesWhatItCannotPlayNamingTheEvent) {
    // Each expected error is a fragment to be found in the full message. Echoed events list their
    // fields alphabetically, because the JSON library sorts object keys, so "down" comes before
    // "key" whatever the order in the script.
    const struct {
        const char* script;
        const char* error;
    } cases[] = {
        {R"({"t": 0, "key": "w", "down": true})", "expected a JSON array of events"},
        {R"([{"t": 0, "key": "w", "down": true},)", "not valid JSON"},
        {R"([3])", "event 0 3: expected an object"},
        {R"([{"key": "w", "down": true}])", R"(event 0 {"down":true,"key":"w"}: missing "t")"},
        {R"([{"t": "soon", "key": "w", "down": true}])", R"("t" must be a number)"},
        {R"([{"t": -1, "key": "w", "down": true}])", R"("t" must not be negative)"},
        {R"([{"t": 2, "key": "w", "down": true}, {"t": 1, "key": "w", "down": false}])",
         "event 1 {\"down\":false,\"key\":\"w\",\"t\":1}: t 1 goes back before the previous "
         "event's t 2"},
        {R"([{"t": 0}])", R"(event 0 {"t":0}: needs one of "key", "button")"},
        {R"([{"t": 0, "key": "w", "axis": "Vertical"}])", R"(has both "key" and "axis")"},
        {R"([{"t": 0, "key": "wq", "down": true}])", R"(event 0 )"
                                                     R"({"down":true,"key":"wq","t":0}: )"
                                                     R"(unknown key "wq")"},
        {R"([{"t": 0, "key": "w"}])", R"(missing "down")"},
        {R"([{"t": 0, "key": "w", "down": 1}])", R"("down" must be true or false, got 1)"},
        {R"([{"t": 0, "key": "w", "dwon": true}])", R"(unknown field "dwon" for a key event)"},
        {R"([{"t": 0, "button": "z", "down": true}])", R"(unknown button "z")"},
        {R"([{"t": 0, "axis": "Jump", "value": 1}])", "Unknown input axis 'Jump'"},
        {R"([{"t": 0, "axis": "Horizontal", "value": 1.5}])", R"("value" 1.5 is not in -1..1)"},
        {R"([{"t": 0, "axis": "Horizontal"}])", R"(missing "value")"},
        {R"([{"t": 0, "touch": 0, "phase": "hold", "x": 1, "y": 1}])", R"(unknown phase "hold")"},
        {R"([{"t": 0, "touch": 0, "x": 1, "y": 1}])", R"(missing "phase")"},
        {R"([{"t": 0, "touch": 0, "phase": "down", "x": 1}])", R"(missing "y")"},
        {R"([{"t": 0, "touch": -1, "phase": "down", "x": 1, "y": 1}])",
         R"("touch" must be a finger id 0..31, got -1)"},
        {R"([{"t": 0, "click": ""}])", R"("click" needs the widget's object path)"},
        {R"([{"t": 0, "click": 5}])", R"("click" must be a text, got 5)"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(app::ParseInputScript(c.script, error)) << c.script;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.script << "\n -> " << error;
    }
    std::string error;
    EXPECT_FALSE(app::LoadInputScript("/no/such/script.json", error));
    EXPECT_EQ(error, "cannot read the input script /no/such/script.json");
    // A bare name that is no file here is the game's own script of that name.
    const std::string assets = engine::AssetRoot();
    // The asset root outlives this test, so the old value is put back at the end. Keep the checks
    // in between non-fatal: an ASSERT would return early and skip the restore.
    engine::SetAssetRoot(HEROCITY_ASSET_DIR);
    EXPECT_EQ(app::ScriptPath("round_block.json"),
              std::string(HEROCITY_ASSET_DIR) + "/scripts/round_block.json");
    EXPECT_TRUE(app::LoadInputScript("round_block.json", error)) << error;
    // A name found in neither place comes back unchanged, so a later error can show what was
    // typed.
    EXPECT_EQ(app::ScriptPath("no_such_script.json"), "no_such_script.json");
    engine::SetAssetRoot(assets);
}

// A headless run of frames with a script fed as the game loop feeds it.
class ScriptedFrames : public ::testing::Test {
  protected:
    // A fatal failure here leaves only Load, not the calling test. The player is filled before the
    // feed is installed, because the feed dereferences it.
    void Load(const char* script) {
        std::string error;
        auto events = app::ParseInputScript(script, error);
        ASSERT_TRUE(events) << error;
        player.emplace(std::move(*events));
        input = &app::AddInputService(world);
        // The driver calls this from BeginFrame. It captures the fixture and reads the clock at
        // each call, so it sees the start time of the current frame.
        driver.SetInputFeed([this](engine::Input& in) {
            if (!player->Play(world, in, time, playError)) failed = true;
        });
    }
    // One frame; returns the game time at its start.
    double Frame() {
        float dt = 0;
        driver.BeginFrame(world, dt);
        world.Step(dt);
        const double start = time;
        time += dt;
        return start;
    }

    engine::World world;
    engine::Input* input = nullptr;
    app::HeadlessDriver driver;
    std::optional<app::ScriptPlayer> player;
    double time = 0;
    std::string playError;
    // The feed cannot return a failure to the test, so it is remembered here and never reset.
    bool failed = false;
};

TEST_F(ScriptedFrames, EventsReachTheInputInTheFirstFrameAtOrAfterTheirTime) {
    Load(R"([{"t": 0, "axis": "Horizontal", "value": 1},
             {"t": 0.5, "key": "space", "down": true},
             {"t": 0.5, "button": "a", "down": true},
             {"t": 0.51, "key": "space", "down": false},
             {"t": 1, "touch": 0, "phase": "down", "x": 100, "y": 20},
             {"t": 1, "touch": 0, "phase": "up", "x": 100, "y": 20}])");
    // This is frame 0 in the loop's count, so frame n starts at about n/60 s. An event at 0.51 s
    // would fall at frame 30.6 and has to wait for 31.
    Frame();
    EXPECT_FLOAT_EQ(input->GetAxis(engine::InputAxis::Horizontal), 1.0f) << "t 0: frame 1";
    // touchFrames holds two kinds of entry in one sequence: negative numbers are frames with a
    // button press, positive ones are frames with a touch. A single comparison then checks both
    // the frames and their order.
    std::vector<int> spaceDown, spaceUp, touchFrames;
    for (int frame = 1; frame < 70; ++frame) {
        Frame();
        if (input->GetKeyDown(engine::Key::Space)) spaceDown.push_back(frame);
        if (input->GetKeyUp(engine::Key::Space)) spaceUp.push_back(frame);
        if (input->GetControllerButtonDown(engine::GamepadButton::A)) touchFrames.push_back(-frame);
        for (const engine::Touch& t : input->Touches()) {
            touchFrames.push_back(frame);
            // The script's y of 20 arrives as 700, which is a flip within a height of 720.
            EXPECT_EQ(t.position, glm::vec2(100, 700)) << "top-left origin flipped";
        }
    }
    EXPECT_EQ(spaceDown, std::vector<int>{30}) << "frame 30 starts at 0.5 s";
    EXPECT_EQ(spaceUp, std::vector<int>{31}) << "0.51 s falls in frame 31";
    // The button goes down at frame 30; the touch begins and ends in frame 60 (shown in 61).
    EXPECT_EQ(touchFrames, (std::vector<int>{-30, 60, 61}));
    EXPECT_TRUE(player->Finished());
    EXPECT_FALSE(failed);
}

// A click touches the centre of the widget's rect: a button there is clicked.
class ScriptedClicks : public uitest::UiTest {
  protected:
    // Frames with the script fed as the game loop feeds it; false once it failed.
    bool Play(app::ScriptPlayer& player, int frames) {
        for (int i = 0; i < frames; ++i) {
            // The order matters: the service opens its frame, the script injects events, Update
            // processes them, and only then does the world step, so components see this frame's
            // input.
            input().BeginFrame();
            if (!player.Play(world(), input(), time, error)) return false;
            input().Update(1.0f / 60.0f);
            world().Step(1.0f / 60.0f);
            time += 1.0 / 60.0;
        }
        return true;
    }
    // Runs on across calls to Play. A failed frame returns before the clock advances.
    double time = 0;
    std::string error;
};

TEST_F(ScriptedClicks, AClickPressesTheWidgetAndAMissingOrPlainObjectStopsTheScript) {
    engine::SceneObject* widget = Widget(nullptr, "PlayBtn", {200, 100}, {300, -200});
    int clicks = 0;
    widget->AddComponent<engine::ui::Button>()->onClick.AddListener([&] { ++clicks; });
    // A child of the canvas without any widget on it, for the last check of this test.
    world().CreateObject("Plain")->Transform().SetParent(&canvasObject()->Transform());
    std::string parseError;
    auto events = app::ParseInputScript(
        R"([{"t": 0.1, "click": "Canvas/PlayBtn"}, {"t": 0.5, "click": "Canvas/Gone"}])",
        parseError);
    ASSERT_TRUE(events) << parseError;
    app::ScriptPlayer player(std::move(*events));
    // Twenty frames reach about 0.33 s: past the first click at 0.1 s, with frames to spare for it
    // to complete, but short of the second event at 0.5 s.
    EXPECT_TRUE(Play(player, 20));
    EXPECT_EQ(clicks, 1);
    // The clock continues from frame 20, so these frames pass 0.5 s at about the tenth and the
    // missing object ends the script.
    EXPECT_FALSE(Play(player, 30));
    EXPECT_EQ(error, "input script event 1: no active object \"Canvas/Gone\" to click in scene " +
                         world().SceneName());

    // The clock is already past 0, so this event is due at once and a single frame is enough.
    events = app::ParseInputScript(R"([{"t": 0, "click": "Canvas/Plain"}])", parseError);
    app::ScriptPlayer plain(std::move(*events));
    EXPECT_FALSE(Play(plain, 1));
    EXPECT_NE(error.find("\"Canvas/Plain\" is not a widget"), std::string::npos) << error;
}

}  // namespace
