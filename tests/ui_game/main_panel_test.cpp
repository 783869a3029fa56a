/*
 * Loads the real HUD prefab into a test world and checks that it mirrors the game's state and
 * passes button presses on to the hero. Tests set the shared game variables and usually a fake
 * hero first, then open the panel, whose first frame applies them. Presses come either directly
 * through a button or as key and pad reports through the input service, and land in one set of
 * global counters. A parameterized suite lays the same panel out at several screen sizes and
 * checks that controls stay on screen, apart and within thumb reach.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/frame_driver.h"
#include "core/game_manager.h"
#include "core/run_config.hpp"
#include "platform/engine/log.h"
#include "platform/engine/registry.h"
#include "platform/engine/time.h"
#include "platform/input/input.hpp"
#include "platform/render/render_service.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/register_ui_components.h"
#include "platform/ui/selectable.h"
#include "tests/core/core_fixture.h"
#include "ui/main_panel.h"
#include "ui/ui_components.h"
#include "ui/ui_manager.h"

namespace {

using BaseMonoManager::GameManager;
using BaseMonoManager::Panel::MainPanel;
using engine::SceneObject;

// Stand-ins for the brute's handlers, under the names the HUD calls.
struct HeroCalls {
    int attack = 0, grab = 0, throwing = 0, groundSmash = 0, recover = 0, dash = 0, headLaser = 0,
        energyBall = 0;
};
// Global because the world creates the components that count into it; the fixture's constructor
// zeroes it so that no test sees another's calls.
HeroCalls g_calls;

class FakeHulkMove : public engine::Component {
  public:
    void OnHulkFitBtnDown() { ++g_calls.attack; }
    void OnGetThing() { ++g_calls.grab; }
    void OnThrowThing() { ++g_calls.throwing; }
    static void Describe(engine::TypeBuilder<FakeHulkMove>& t) {
        // The HUD finds handlers by registered name, so the fake goes by "HulkMove" and not by its
        // C++ class name.
        t.Name("HulkMove")
            .Method("OnHulkFitBtnDown", &FakeHulkMove::OnHulkFitBtnDown)
            .Method("OnGetThing", &FakeHulkMove::OnGetThing)
            .Method("OnThrowThing", &FakeHulkMove::OnThrowThing);
    }
};

// Has no InitDarkHole method, which the missing-handler test relies on.
class FakeSkillCtrl : public engine::Component {
  public:
    NormalSkillType normalSkillType = NormalSkillType::加特林;
    SpecialSkillType specialSkillType = SpecialSkillType::火箭弹;
    void OnFitGroundClick() { ++g_calls.groundSmash; }
    void OnWuDiBtnClick() { ++g_calls.dash; }
    void OnLayZerClick() { ++g_calls.headLaser; }
    void OnGiftAirburstBomb() { ++g_calls.energyBall; }
    static void Describe(engine::TypeBuilder<FakeSkillCtrl>& t) {
        // Registering the fields lets the panel, which does not know this type, switch the
        // weapons; the flying hero's test reads them back.
        t.Name("PlayerSkillCtrlBase")
            .Field("normalSkillType", &FakeSkillCtrl::normalSkillType)
            .Field("specialSkillType", &FakeSkillCtrl::specialSkillType);
        t.Method("OnFitGroundClick", &FakeSkillCtrl::OnFitGroundClick)
            .Method("OnWuDiBtnClick", &FakeSkillCtrl::OnWuDiBtnClick)
            .Method("OnLayZerClick", &FakeSkillCtrl::OnLayZerClick)
            .Method("OnGiftAirburstBomb", &FakeSkillCtrl::OnGiftAirburstBomb);
    }
};

// The shipped HUD on a canvas set up as the game scene's.
class MainPanelTest : public coretest::CoreTest {
  protected:
    explicit MainPanelTest(glm::ivec2 screen = {1280, 720}) {
        // The asset root and the component types have to be in place before Open() instantiates
        // the prefab from its file.
        engine::SetAssetRoot(HEROCITY_ASSET_DIR);
        engine::RegisterUiComponents(engine::Registry::Global());
        RegisterUiShellComponents(engine::Registry::Global());
        engine::RenderService::Of(world()).SetVirtualScreenSize(screen);
        g_calls = {};
        // Tests start with the brute; one that wants the flying hero must clear this before
        // Open().
        Vars().gameConfig.isHulk = true;
        world().CreateObject("UIManager")->AddComponent<UIManager>();
        canvasObject = world().CreateObject("Canvas");
        canvasObject->AddComponent<engine::ui::RectTransform>();
        canvas = canvasObject->AddComponent<engine::ui::Canvas>();
        canvas->scaleMode = engine::ui::CanvasScale::ScaleWithScreenSize;
        // Halfway between matching the width and matching the height, so both proportions of the
        // screen affect the scale.
        canvas->matchWidthOrHeight = 0.5f;
    }

    // Instantiates the panel and runs its first frame.
    void Open() {
        // Returns void because a failing ASSERT leaves the function with a plain return.
        SceneObject* root = world().Instantiate("UI/MainPanel", &canvasObject->Transform());
        ASSERT_NE(root, nullptr);
        panel = root->GetComponent<MainPanel>();
        ASSERT_NE(panel, nullptr);
        Frames(1);
    }

    // Positions index the panel's button list. Here 4 and 5 are the flying hero's first skills, 14
    // and 15 board and leave the suit, and 17 to 20 are the brute's skills.
    engine::ui::Button* Button(int position) { return panel->ButtonAt(position); }
    SceneObject* Find(std::string_view name) { return Find(panel->Object(), name); }
    // Depth-first from the object itself, returning the first match or null. Inactive children are
    // visited too, so hidden groups can be checked.
    static SceneObject* Find(SceneObject& from, std::string_view name) {
        if (from.Name() == name) return &from;
        for (engine::Transform* c : from.Transform().Children())
            if (SceneObject* o = Find(c->Object(), name)) return o;
        return nullptr;
    }
    // The overlay's fill shows the cool-down left: close to 1 just after a press, 0 when the
    // button is ready.
    float IceFill(int position) {
        return Button(position)
            ->Object()
            .FindChild("Ice")
            ->GetComponent<engine::ui::Image>()
            ->fillAmount;
    }
    // The skill component sits on a child model, not on the hero itself, so it has to be looked up
    // through the children. Registering the hero as the player is what lets the HUD reach it.
    SceneObject* Hero() {
        SceneObject* hero = world().CreateObject("Hero");
        hero->AddComponent<FakeHulkMove>();
        SceneObject* model = world().CreateObject("Model");
        model->Transform().SetParent(&hero->Transform(), false);
        model->AddComponent<FakeSkillCtrl>();
        GameManager::Instance()->SetPlayer(hero);
        return hero;
    }

    // The input service, fed as the game's frame driver feeds it: this frame's reports
    // between BeginFrame and Update.
    engine::Input& Input() {
        // Created on first use, so tests that press buttons directly run without an input service.
        if (!input_) input_ = &app::AddInputService(world());
        return *input_;
    }
    void InputFrame(const std::function<void()>& reports = {}) {
        Input().BeginFrame();
        if (reports) reports();
        Input().Update(1.0f / 60.0f);
        // The world steps after Update, so the HUD sees this frame's reports in the same call.
        Frames(1);
    }
    void InputFrames(int n) {
        for (int i = 0; i < n; ++i) InputFrame();
    }
    // A key down for one frame, then up.
    void PressKey(engine::Key key) {
        // Takes two frames, which also count towards any cool-down that is running.
        InputFrame([&] { Input().InjectKey(key, true); });
        InputFrame([&] { Input().InjectKey(key, false); });
    }

    SceneObject* canvasObject = nullptr;
    engine::ui::Canvas* canvas = nullptr;
    MainPanel* panel = nullptr;

  private:
    engine::Input* input_ = nullptr;
};

TEST_F(MainPanelTest, BarsTextsAndCrimeBoardFollowTheGame) {
    auto& pc = Vars().playerConfig;
    pc.defcultHP = 120;
    // Health is 30 of 120, a quarter.
    pc.HP = 30;
    pc.playerLv = 1;
    // The level indexes this list from zero: level 1 needs 200, so 50 experience fills a quarter
    // of the bar, and the text shows one more, "Lv.2".
    pc.playerExpLvUp = {100, 200, 300};
    pc.playerExp = 50;
    pc.playerCirLv = 3;
    pc.coin = 1234;
    Vars().gameType = GameType::GTA_GAME;
    GameManager::Instance()->GameMode = GameType::GTA_GAME;
    Open();
    EXPECT_FLOAT_EQ(panel->bloodImg->fillAmount, 0.25f);
    EXPECT_FLOAT_EQ(panel->lvImg->fillAmount, 0.25f);
    // Crime level 3 out of 5 fills 0.6 of the bar and picks the sprite with the same number.
    EXPECT_FLOAT_EQ(panel->cirImg->fillAmount, 0.6f);
    EXPECT_EQ(panel->coin->text, "1234");
    EXPECT_EQ(panel->lvText->text, "Lv.2");
    EXPECT_EQ(panel->cirLvImg->sprite.Name(), "Sprites/Crime_3");
    SceneObject* board = Button(2)->Object().Parent();
    EXPECT_TRUE(board->ActiveSelf());

    // More damage than the 30 health left, so the bar has to stop at zero.
    GameManager::Instance()->HPChange(60);  // damage
    pc.coin = 7;
    // The list has three entries, at 0 to 2, so level 3 has no threshold to read.
    pc.playerLv = 3;  // past the last threshold: the bar stays full
    Frames(1);
    EXPECT_FLOAT_EQ(panel->bloodImg->fillAmount, 0.0f);
    EXPECT_EQ(panel->coin->text, "7");
    EXPECT_FLOAT_EQ(panel->lvImg->fillAmount, 1.0f);

    pc.playerCirLv = 0;
    Frames(1);
    EXPECT_FALSE(board->ActiveSelf()) << "no crime, no board";
    // Crime is raised again so that the siege mode alone can be what hides the board.
    pc.playerCirLv = 2;
    Vars().gameType = GameType::SIEGE_GAME;
    GameManager::Instance()->GameMode = GameType::SIEGE_GAME;
    Frames(1);
    EXPECT_FALSE(board->ActiveSelf()) << "a siege keeps the crime board hidden";
}

TEST_F(MainPanelTest, SkillButtonsAreGatedByUnlockStateAndLockedFiftyStepsAfterAPress) {
    auto& skills = Vars().playerConfig.skillInfos_Hulk;
    ASSERT_EQ(skills.size(), 4u);
    skills[0].isLock = false;
    skills[1].isLock = true;
    skills[2].isLock = false;
    skills[3].isLock = true;
    Hero();
    Open();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Button(17 + i)->interactable, !skills[size_t(i)].isLock);
        // The child named Image is the lock picture, shown exactly while the skill is locked.
        EXPECT_EQ(Button(17 + i)->Object().FindChild("Image")->ActiveSelf(),
                  skills[size_t(i)].isLock);
    }
    EXPECT_TRUE(Find("HulkFitBtn")->ActiveSelf());
    EXPECT_FALSE(Find("FlyBord")->ActiveSelf()) << "the flying hero's skills stay hidden";

    Button(17)->Press();  // ground smash
    EXPECT_EQ(g_calls.groundSmash, 1);
    EXPECT_FALSE(Button(17)->interactable);
    // The press already counts as the first of the 50 steps, so the overlay starts at 0.98 and not
    // at 1.
    EXPECT_NEAR(IceFill(17), 1.0f - 1.0f / 50, 1e-5);
    Button(17)->Press();
    EXPECT_EQ(g_calls.groundSmash, 1) << "a cooling button ignores presses";
    // One step a frame brings the count to 49, where 0.02 of the overlay is left; two more frames
    // carry it past 50.
    Frames(48);
    EXPECT_FALSE(Button(17)->interactable);
    EXPECT_GT(IceFill(17), 0.0f);
    Frames(2);
    EXPECT_TRUE(Button(17)->interactable);
    EXPECT_FLOAT_EQ(IceFill(17), 0.0f);

    // Hidden half way through a cool-down (another panel on top), the button comes back ready.
    Button(19)->Press();
    Frames(10);
    // Hiding and showing happen between two frames with about 40 steps still to go, so the reset
    // comes from the toggle and not from time running out.
    panel->Object().SetActive(false);
    panel->Object().SetActive(true);
    EXPECT_TRUE(Button(19)->interactable);
    EXPECT_FLOAT_EQ(IceFill(19), 0.0f);
    // Coming back resets the cool-down but must not lift the lock on a neighbouring skill.
    EXPECT_FALSE(Button(18)->interactable) << "still locked";

    // An unlock from the rank-up panel gates the buttons again.
    skills[1].isLock = false;
    panel->InintJiNenngBtn();
    EXPECT_TRUE(Button(18)->interactable);
    EXPECT_FALSE(Button(18)->Object().FindChild("Image")->ActiveSelf());
}

TEST_F(MainPanelTest, SkillKeysAndPadButtonsPressTheButtonsAsATouchWould) {
    // The pad has to be connected before its buttons and axes are reported for index 0.
    Input().ControllerAdded(0);
    auto& skills = Vars().playerConfig.skillInfos_Hulk;
    skills[0].isLock = false;  // ground smash
    skills[1].isLock = true;   // dash
    skills[2].isLock = false;  // head laser
    Hero();
    Open();
    PressKey(engine::Key::Num1);
    EXPECT_EQ(g_calls.groundSmash, 1) << "1 runs the first skill button";
    EXPECT_FALSE(Button(17)->interactable) << "and its cool-down starts";
    PressKey(engine::Key::Num1);
    EXPECT_EQ(g_calls.groundSmash, 1) << "a second press within the 50-step lock does nothing";
    PressKey(engine::Key::Num2);
    EXPECT_EQ(g_calls.dash, 0) << "a locked skill does nothing";
    // With the frames already spent in the key presses above, 50 more outlast the lock from the
    // first press.
    InputFrames(50);
    auto pad = [&](engine::GamepadButton button, bool down) {
        InputFrame([&] { Input().ControllerButton(0, button, down); });
    };
    // Each call is one frame with one report, so press and release are separate calls.
    pad(engine::GamepadButton::LeftShoulder, true);
    pad(engine::GamepadButton::LeftShoulder, false);
    EXPECT_EQ(g_calls.groundSmash, 2) << "the left shoulder is the same button, ready again";

    // A trigger counts once per pull past half way.
    auto trigger = [&](float value) {
        InputFrame([&] { Input().ControllerAxis(0, engine::GamepadAxis::LeftTrigger, value); });
    };
    trigger(0.9f);
    // Longer than the 50-step lock, so the count stays at 1 because a held trigger does not
    // repeat, not because the button is cooling.
    InputFrames(60);
    EXPECT_EQ(g_calls.headLaser, 1) << "a held trigger presses once";
    // Letting go below half way arms the trigger for the next pull.
    trigger(0.0f);
    trigger(1.0f);
    EXPECT_EQ(g_calls.headLaser, 2);

    // Paused, nothing fires, then or on resume.
    InputFrames(60);
    engine::Time::SetTimeScale(0.0f);
    InputFrame([&] { Input().InjectKey(engine::Key::Num3, true); });
    engine::Time::SetTimeScale(1.0f);
    // The key goes down while paused and comes up after time resumes, so a press held back for
    // later would show here.
    InputFrame([&] { Input().InjectKey(engine::Key::Num3, false); });
    EXPECT_EQ(g_calls.headLaser, 2) << "a press while paused is dropped";

    // A panel on top takes a finger on the button, and so its key.
    SceneObject* cover = world().CreateObject("Cover");
    cover->Transform().SetParent(&canvasObject->Transform(), false);
    auto* rect = cover->AddComponent<engine::ui::RectTransform>();
    // Stretched over the whole canvas with no margin and added after the panel, so it lies on top;
    // its image is what stops the pointer.
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->sizeDelta = {0, 0};
    cover->AddComponent<engine::ui::Image>();
    // One frame lays the cover out before the key is tried. Button 17 is long past its lock by
    // now, so only the cover can keep it still.
    InputFrame();
    PressKey(engine::Key::Num1);
    EXPECT_EQ(g_calls.groundSmash, 2) << "a covered button stays still";
    world().Destroy(cover);
    InputFrame();
    PressKey(engine::Key::Num1);
    EXPECT_EQ(g_calls.groundSmash, 3);
}

TEST_F(MainPanelTest, TheRunsUnlockOpensEverySkillButtonAndLeavesTheSaveAlone) {
    // The run configuration outlives the test, so a destructor puts the flag back even if an
    // assertion ends the test early.
    struct Restore {
        ~Restore() { RunConfig::Get().unlockSkills = false; }
    } restore;
    RunConfig::Get().unlockSkills = true;  // --unlock-skills
    auto& skills = Vars().playerConfig.skillInfos_Hulk;
    // With each skill locked in the save data, an enabled button can only come from the run's
    // flag.
    for (auto& skill : skills) skill.isLock = true;
    Hero();
    Open();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(Button(17 + i)->interactable);
        EXPECT_FALSE(Button(17 + i)->Object().FindChild("Image")->ActiveSelf());
        // The override is applied to the buttons and must not be written into the player's data.
        EXPECT_TRUE(skills[size_t(i)].isLock) << "the player's own lock is kept for the save";
    }
    PressKey(engine::Key::Num2);
    EXPECT_EQ(g_calls.dash, 1) << "a skill the save keeps locked fires in this run";
}

TEST_F(MainPanelTest, BruteButtonsReachTheHeroAndAMissingHandlerIsOneLogLine) {
    Hero();
    Open();
    // Positions 3, 13 and 16 are attack, grab and throw, handled by the component on the hero
    // itself.
    Button(3)->Press();
    Button(13)->Press();
    Button(16)->Press();
    EXPECT_EQ(g_calls.attack, 1);
    EXPECT_EQ(g_calls.grab, 1);
    EXPECT_EQ(g_calls.throwing, 1);

    // The dark hole has no handler on this hero: logged once, the button still cools down.
    engine::LogCapture log;
    // The skill has to be unlocked and the buttons gated again, or the press would be ignored
    // before any handler is looked for.
    Vars().playerConfig.skillInfos_Hulk[3].isLock = false;
    panel->InintJiNenngBtn();
    Button(20)->Press();
    // Outlasts the 50-step lock, so the second press really looks for the handler again and the
    // single warning shows that it is not repeated.
    Frames(60);
    Button(20)->Press();
    EXPECT_EQ(log.Count(engine::LogLevel::Warn), 1);
    EXPECT_TRUE(log.Contains("has no method InitDarkHole"));

    // Settings with no settings panel in the scene: a log line, the HUD stays.
    Button(21)->Press();
    EXPECT_TRUE(log.Contains("[SET_PANEL]Not Be Load"));
    EXPECT_TRUE(panel->Object().ActiveSelf()) << "the settings open over the HUD";
}

TEST_F(MainPanelTest, TheFlyingHeroGetsItsGroupsAndWeaponSwitches) {
    // Replaces the fixture's choice of hero before the panel opens and picks its button groups.
    Vars().gameConfig.isHulk = false;
    auto& skills = Vars().playerConfig.skillInfos;
    ASSERT_GE(skills.size(), 2u);
    // One open and one locked skill show that buttons 4 and 5 each follow their own entry.
    skills[0].isLock = false;
    skills[1].isLock = true;
    SceneObject* hero = Hero();
    Open();
    EXPECT_TRUE(Find("FlyBord")->ActiveSelf());
    EXPECT_TRUE(Find("FitBord")->ActiveSelf());
    EXPECT_FALSE(Find("HulkFitBtn")->ActiveSelf());
    EXPECT_FALSE(Find("HulkSkillBtnGroup")->ActiveSelf());
    EXPECT_TRUE(Button(4)->interactable);
    EXPECT_FALSE(Button(5)->interactable);
    EXPECT_TRUE(Button(5)->Object().FindChild("Image")->ActiveSelf());
    // The digits press the flying hero's gift skills; the brute's hidden buttons stay still.
    PressKey(engine::Key::Num1);
    // The same key runs button 17 for the brute; here it reaches button 4, whose handler is the
    // energy ball.
    EXPECT_EQ(g_calls.energyBall, 1);
    EXPECT_EQ(g_calls.groundSmash, 0);

    auto* ctrl = hero->GetComponentInChildren<FakeSkillCtrl>();
    auto shown = [&](int position, const char* child) {
        return Button(position)->Object().FindChild(child)->ActiveSelf();
    };
    Button(0)->Press();
    // The panel keeps its own copy of the weapon choice, which must agree with the value written
    // to the hero's component.
    EXPECT_EQ(panel->puTongFitType, NormalSkillType::激光);
    EXPECT_EQ(ctrl->normalSkillType, NormalSkillType::激光);
    EXPECT_TRUE(shown(0, "RightIconChoose"));
    EXPECT_FALSE(shown(0, "LeftIconChoose"));
    // With two normal weapons, a second press returns to the first, and the highlighted icon moves
    // back with it.
    Button(0)->Press();
    EXPECT_EQ(ctrl->normalSkillType, NormalSkillType::加特林);
    EXPECT_TRUE(shown(0, "LeftIconChoose"));
    EXPECT_FALSE(shown(0, "RightIconChoose"));
    Button(1)->Press();
    EXPECT_EQ(ctrl->specialSkillType, SpecialSkillType::机器人);
    EXPECT_TRUE(shown(1, "RightIconChoose"));
}

TEST_F(MainPanelTest, BoardingTheMechSuitSwapsTheControlsAndLeavingPutsItAhead) {
    SceneObject* hero = Hero();
    // Away from the origin, so that positions relative to the hero and to the world cannot be
    // confused later.
    hero->Transform().SetPosition({10, 0, 5});
    SceneObject* second = world().CreateObject("Canvas_Secound");
    SceneObject* crosshair = world().CreateObject("zhunXin");
    crosshair->Transform().SetParent(&second->Transform(), false);
    // Starts hidden, so that boarding is what shows it and leaving what hides it again.
    crosshair->SetActive(false);
    Open();
    GameManager& gm = *GameManager::Instance();
    {
        engine::LogCapture log;
        // No suit has been assigned yet, so boarding must log a line and leave the driving state
        // unset.
        panel->OnUPISBtnDown();
        EXPECT_TRUE(log.Contains("no mech suit at hand"));
        EXPECT_FALSE(gm.Isdrive());
    }
    SceneObject* suit = world().CreateObject("IS");
    gm.IS = suit;
    Button(14)->Object().SetActive(true);  // as the suit's trigger shows it
    InputFrame();                          // on screen from this frame on
    // F serves both buttons. Boarding hides 14 and shows 15, so the next separate press goes to
    // leaving.
    PressKey(engine::Key::F);
    EXPECT_TRUE(gm.Isdrive()) << "F boards, and the same press does not leave again";
    EXPECT_EQ(suit->Parent(), hero);
    // The suit becomes a child of the hero, lowered by 1.22 units and with no sideways shift.
    EXPECT_EQ(suit->Transform().LocalPosition(), glm::vec3(0, -1.22f, 0));
    EXPECT_TRUE(crosshair->ActiveSelf());
    EXPECT_FALSE(Find("HulkFitBtn")->ActiveSelf());
    EXPECT_FALSE(Find("HulkSkillBtnGroup")->ActiveSelf());
    EXPECT_TRUE(Find("IsFit")->ActiveSelf());
    EXPECT_FALSE(Button(14)->Object().ActiveSelf());
    EXPECT_TRUE(Button(15)->Object().ActiveSelf());

    PressKey(engine::Key::F);
    EXPECT_FALSE(gm.Isdrive());
    // The suit goes back to the top level, so from here on its position no longer follows the
    // hero.
    EXPECT_EQ(suit->Parent(), nullptr);
    // The hero stands at (10, 0, 5); the suit keeps its height of -1.22 and is placed two units
    // along the hero's forward direction.
    const glm::vec3 ahead = glm::vec3(10, -1.22f, 5) + hero->Transform().Forward() * 2.0f;
    EXPECT_NEAR(glm::distance(suit->Transform().Position(), ahead), 0.0f, 1e-4f);
    EXPECT_FALSE(crosshair->ActiveSelf());
    EXPECT_TRUE(Find("HulkFitBtn")->ActiveSelf());
    EXPECT_TRUE(Find("HulkSkillBtnGroup")->ActiveSelf());
    EXPECT_FALSE(Find("IsFit")->ActiveSelf());
    EXPECT_FALSE(Button(15)->Object().ActiveSelf());
}

TEST_F(MainPanelTest, MissionBoardFadesInShowsAndHides) {
    Open();
    SceneObject* board = Find("MessionBord");
    EXPECT_FALSE(board->ActiveSelf());
    EventCenter::Broadcast(EventCentType::MESSION_UI, std::string("消灭10个敌人"));
    // Checked with no frame in between, so the broadcast has to show the board and set its text
    // before it returns.
    EXPECT_TRUE(board->ActiveSelf());
    EXPECT_EQ(board->FindChild("Info")->GetComponent<engine::ui::Text>()->text, "消灭10个敌人");
    // Fade and display together take 2.5 s, or 150 frames: the board is still up after 120 and
    // gone after 180.
    Frames(60 * 2);  // 0.5 s fade in + part of the 2 s
    EXPECT_TRUE(board->ActiveSelf());
    Frames(60 * 1);
    EXPECT_FALSE(board->ActiveSelf());
}

// The layout at a screen size: every control's screen rect, by name.
class MainPanelLayout : public MainPanelTest, public testing::WithParamInterface<glm::ivec2> {
  protected:
    // The screen size must reach the base constructor, which sets the virtual screen before the
    // canvas is created.
    MainPanelLayout() : MainPanelTest(GetParam()) {}
};

// The joystick's area as the game scene authors it.
glm::vec4 JoystickRect(float scale) {
    // Read straight from the scene file, because the joystick belongs to the game scene's canvas
    // and not to the panel prefab.
    std::ifstream in(std::string(HEROCITY_ASSET_DIR) + "/scenes/GameScene.json");
    const auto scene = nlohmann::json::parse(in);
    for (const auto& o : scene["objects"]) {
        if (o.value("name", "") != "Canvas") continue;
        for (const auto& c : o["children"]) {
            if (c.value("name", "") != "JoystickMove") continue;
            const auto p = c["transform"]["position"];
            glm::vec2 size(0);
            for (const auto& comp : c["components"])
                if (comp["type"] == "UI.RectTransform")
                    size = {comp["fields"]["sizeDelta"][0], comp["fields"]["sizeDelta"][1]};
            const glm::vec2 centre(p[0].get<float>(), p[1].get<float>());
            // The position is the centre, measured from the lower left in canvas units. A centre
            // of (200, 150) with size (200, 200) gives corners (100, 50) and (300, 250), which the
            // scale turns into pixels.
            return glm::vec4(centre - size / 2.0f, centre + size / 2.0f) * scale;
        }
    }
    // A fatal assertion cannot be used in a function that returns a value, so this records the
    // failure and returns an empty box.
    ADD_FAILURE() << "no JoystickMove in the game scene";
    return {};
}

TEST_P(MainPanelLayout, ThumbsReachTheirControlsAndNothingOverlaps) {
    // A crime level in the open game mode brings the crime board up, so that it takes part in the
    // overlap check.
    Vars().playerConfig.playerCirLv = 2;
    Vars().gameType = GameType::GTA_GAME;
    GameManager::Instance()->GameMode = GameType::GTA_GAME;
    Open();
    // The mission board starts hidden and would have no layout, so it is shown before the refresh
    // below.
    Find("MessionBord")->SetActive(true);
    const glm::vec2 screen(GetParam());
    canvas->Refresh(screen);
    const char* names[] = {"StatusBord",  "CrimeBord",   "CoinBord",    "SettingBtn",
                           "MessionBord", "AttackBtn",   "GrabBtn",     "ThrowBtn",
                           "HulkSkill_0", "HulkSkill_1", "HulkSkill_2", "HulkSkill_3"};
    // The joystick goes in first, so the control at names[i] ends up at rects[i + 1].
    std::vector<std::pair<std::string, glm::vec4>> rects;
    // Boxes as x0, y0, x1, y1 in pixels from the lower left.
    rects.push_back({"JoystickMove", JoystickRect(canvas->CurrentScale())});
    for (const char* name : names) {
        SceneObject* o = Find(name);
        ASSERT_NE(o, nullptr) << name;
        ASSERT_NE(canvas->FindNode(*o), nullptr) << name << " is laid out";
        const glm::vec4 b = o->GetComponent<engine::ui::RectTransform>()->ScreenBounds();
        // ScreenBounds gives a corner and a size; adding them yields the opposite corner that the
        // comparisons below expect.
        rects.push_back({name, {b.x, b.y, b.x + b.z, b.y + b.w}});
    }
    for (const auto& [name, r] : rects) {
        EXPECT_GE(r.x, 0) << name;
        EXPECT_GE(r.y, 0) << name;
        EXPECT_LE(r.z, screen.x) << name;
        EXPECT_LE(r.w, screen.y) << name;
    }
    for (size_t i = 0; i < rects.size(); ++i)
        for (size_t j = i + 1; j < rects.size(); ++j) {
            const glm::vec4 a = rects[i].second, b = rects[j].second;
            // Boxes are apart if one ends before the other starts on either axis. Shared edges are
            // allowed: one ending at x 100 and another starting there do not overlap.
            const bool apart = a.z <= b.x || b.z <= a.x || a.w <= b.y || b.w <= a.y;
            EXPECT_TRUE(apart) << rects[i].first << " overlaps " << rects[j].first;
        }
    // Right thumb: the attack, grab, throw and skills in the lower right quarter's reach.
    for (size_t i = 6; i < rects.size(); ++i) {
        // Index 0 is the joystick and 1 to 5 are the boards, coins and settings, so 6 is the
        // attack button. The left edge must lie right of the middle and the bottom edge below it;
        // the top may reach higher.
        EXPECT_GT(rects[i].second.x, screen.x / 2) << rects[i].first;
        EXPECT_LT(rects[i].second.y, screen.y / 2) << rects[i].first;
    }
}

// Covers three shapes of screen: 16:9, the longer 2:1 and the squarer 4:3.
INSTANTIATE_TEST_SUITE_P(Phones, MainPanelLayout,
                         testing::Values(glm::ivec2(1920, 1080), glm::ivec2(2160, 1080),
                                         glm::ivec2(1024, 768)),
                         [](const auto& p) {
                             // Names each case like 1920x1080; test names may hold only letters,
                             // digits and underscores, so a letter joins the numbers.
                             return std::to_string(p.param.x) + "x" + std::to_string(p.param.y);
                         });

}  // namespace
