/*
 * Tests the panel layer of the UI: scaling to the screen, the registry that finds a panel by scene
 * and type, and what a button press sets off. The fixture fixes a 2340 by 1080 screen and creates
 * the UIManager with which panels register, either directly or through their own Start. Button
 * tests then step whole frames, because registration, wiring and tweens advance with the world.
 * The click sound and the recorded order are global, so the test that uses them clears them
 * itself.
 */
#include "platform/render/render_service.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/selectable.h"
#include "tests/core/core_fixture.h"
#include "ui/base_panel.h"
#include "ui/button_sound.h"
#include "ui/ui_components.h"
#include "ui/ui_manager.h"

namespace {

// The expected factor is the smaller of the width and height ratios, applied to both axes so
// nothing is stretched or cut off. For 2340x1080 the ratios are 1.83 and 1.5, giving 1.5; for
// 1024x768 they are 0.8 and 1.07, giving 0.8.
TEST(PanelScale, WiderScreensScaleByHeightTallerByWidthEqualByEach) {
    const glm::vec2 ref(1280, 720);
    EXPECT_EQ(PanelScaleFor({2340, 1080}, ref), glm::vec2(1.5f, 1.5f));
    EXPECT_EQ(PanelScaleFor({1024, 768}, ref), glm::vec2(0.8f, 0.8f));
    EXPECT_EQ(PanelScaleFor({1920, 1080}, ref), glm::vec2(1.5f, 1.5f));
    EXPECT_EQ(PanelScaleFor({640, 360}, ref), glm::vec2(0.5f, 0.5f));
}

class PanelTest : public coretest::CoreTest {
  protected:
    PanelTest() {
        RegisterUiShellComponents(engine::Registry::Global());
        // Set before the UIManager is added, since the registry test reads scenceSizeNew without
        // running a frame.
        engine::RenderService::Of(world()).SetVirtualScreenSize({2340, 1080});
        manager = world().CreateObject("UI")->AddComponent<UIManager>();
    }
    UIManager* manager = nullptr;
};

TEST_F(PanelTest, RegistryScalesHidesAndWarnsAsItShould) {
    EXPECT_EQ(manager->scenceSizeNew, glm::vec2(2340, 1080));
    engine::SceneObject* first = world().CreateObject("Mission");
    engine::SceneObject* second = world().CreateObject("Mission2");
    // Stays open to the end of the test, so Contains also sees earlier lines; the three messages
    // differ, which keeps the checks apart.
    engine::LogCapture log;
    EXPECT_EQ(manager->GetPanel(ScenceType::GAME_Scence, PanelType::MESSION_PANEL), nullptr);
    EXPECT_TRUE(log.Contains("This scence is not BeReading"));
    manager->AddPanel(ScenceType::GAME_Scence, PanelType::MESSION_PANEL, first);
    // The same 1.5 that PanelScaleFor gives for this screen size, in x and y; z ends up as 0.
    // Adding a panel also hides it.
    EXPECT_EQ(first->Transform().LocalScale(), glm::vec3(1.5f, 1.5f, 0.0f));
    EXPECT_FALSE(first->ActiveSelf());
    manager->AddPanel(ScenceType::GAME_Scence, PanelType::MESSION_PANEL, second);
    EXPECT_TRUE(log.Contains("All Panel IS FINISH LOAD"));
    EXPECT_EQ(second->Transform().LocalScale(), glm::vec3(1.0f)) << "the second is left alone";
    EXPECT_TRUE(second->ActiveSelf());
    EXPECT_EQ(manager->GetPanel(ScenceType::GAME_Scence, PanelType::MESSION_PANEL), first);
    // Here the scene is known but the panel is not, which logs a different message from the
    // unknown scene above.
    EXPECT_EQ(manager->GetPanel(ScenceType::GAME_Scence, PanelType::SET_PANEL), nullptr);
    EXPECT_TRUE(log.Contains("In[GAME_Scence] Scence [SET_PANEL]Not Be Load"));
}

// Records the order of a click's effects.
std::vector<std::string> g_order;
class Handlers : public engine::Component {
  public:
    void OnSignClick() { g_order.push_back("handler"); }
    static void Describe(engine::TypeBuilder<Handlers>& t) {
        t.Name("Test.Handlers").Method("OnSignClick", &Handlers::OnSignClick);
    }
};

TEST_F(PanelTest, ButtonsRunHandlersThenAnimationThenSound) {
    engine::SceneObject* root = world().CreateObject("Menu");
    root->AddComponent<Handlers>();
    engine::SceneObject* btnObject = world().CreateObject("SignBtn");
    btnObject->Transform().SetParent(&root->Transform(), false);
    auto* button = btnObject->AddComponent<engine::ui::Button>();
    auto* panel = root->AddComponent<PlainPanel>();
    // The panel's identity and button list are filled in before the first frame, because Start
    // reads them then.
    panel->panelInfo.scenceType = ScenceType::MANUE_Scence;
    panel->panelInfo.panelType = PanelType::MANUE_PANEL;
    BasePanel::BtnCtrl ctrl;
    ctrl.button = engine::Handle<engine::ui::Button>(button);
    ctrl.tweenEffect = TweenEffectTypeButton::SMALL;
    engine::ui::PersistentCall call;
    call.target = engine::Handle<engine::SceneObject>(root);
    // The target is found by text: both strings must match the names given in Handlers::Describe.
    call.component = "Test.Handlers";
    call.method = "OnSignClick";
    ctrl.action.calls.push_back(call);
    panel->btnCtrls.push_back(ctrl);
    g_order.clear();
    SetButtonClickSound([&] {
        // By the sound, the shrink has started (its tween exists) and the handler has run.
        g_order.push_back(engine::TweenManager::Of(world()).ActiveCount() == 1 ? "animation, sound"
                                                                               : "sound");
    });
    Frames(1);  // Start registers the panel and wires the button
    EXPECT_EQ(manager->GetPanel(ScenceType::MANUE_Scence, PanelType::MANUE_PANEL), root);
    // Registering hid the panel, so it is shown again before the press.
    root->SetActive(true);
    button->Press();
    EXPECT_EQ(g_order, (std::vector<std::string>{"handler", "animation, sound"}));
    // The lambda reaches the world through this fixture, so it must not stay installed once the
    // test ends.
    SetButtonClickSound(nullptr);
}

TEST_F(PanelTest, PressAnimationsFollowTheirTable) {
    using E = TweenEffectTypeButton;
    // The rows sample chosen moments of a curve. SHAKE, for example, stands at -10 after 0.1 s, at
    // +10 after 0.3 s and is home by 0.45 s, while CENTERMOVE and RIGHTMOVE are expected to leave
    // the object at rest.
    struct Case {
        E effect;
        float probe;  // seconds after the press
        glm::vec3 scale;
        glm::vec3 offset;  // from the rest position
        float angle;       // degrees about z
    } cases[] = {
        {E::BIG, 0.1f, glm::vec3(1.1f), {}, 0},
        {E::BIG, 0.3f, glm::vec3(1), {}, 0},
        {E::SMALL, 0.1f, glm::vec3(0.8f), {}, 0},
        {E::SMALL, 0.3f, glm::vec3(1), {}, 0},
        {E::SHAKE, 0.1f, glm::vec3(1), {-10, 0, 0}, 0},
        {E::SHAKE, 0.3f, glm::vec3(1), {10, 0, 0}, 0},
        {E::SHAKE, 0.45f, glm::vec3(1), {}, 0},
        {E::LEFTMOVE, 0.2f, glm::vec3(1), {-10, 0, 0}, 0},
        {E::LEFTMOVE, 0.35f, glm::vec3(1), {}, 0},
        {E::ROTATEBIG, 0.3f, glm::vec3(1), {}, 60},
        {E::ROTATEBIG, 0.5f, glm::vec3(1), {}, 0},
        {E::ROTATESMALL, 0.1f, glm::vec3(1), {}, 7.5f},
        {E::ROTATESMALL, 0.3f, glm::vec3(1), {}, -7.5f},
        {E::ROTATEAROUNDONCE, 0.3f, glm::vec3(1.1f), {}, 45},
        {E::ROTATEAROUNDONCE, 0.42f, glm::vec3(1), {}, 0},
        {E::CENTERMOVE, 0.2f, glm::vec3(1), {}, 0},
        {E::RIGHTMOVE, 0.2f, glm::vec3(1), {}, 0},
    };
    for (const Case& c : cases) {
        engine::SceneObject* w = world().CreateObject("W");
        // A rest position away from the origin shows up an animation that moves to an absolute
        // place instead of an offset from where it began.
        w->Transform().SetLocalPosition({5, 6, 0});
        BasePanel::ButtonDownAnimate(*w, c.effect);
        // Whole frames up to the probe, and one more to let a "then" step start and settle.
        const int frames = int(std::lround(c.probe * 60.0f));
        // At 60 frames a second a probe of 0.1 s runs 6 frames, and 0.42 s runs 25, rounded from
        // 25.2.
        Frames(frames);
        const glm::vec3 p = w->Transform().LocalPosition() - glm::vec3(5, 6, 0);
        const std::string name = std::to_string(int(c.effect)) + " at " + std::to_string(c.probe);
        EXPECT_NEAR(w->Transform().LocalScale().x, c.scale.x, 0.02f) << name;
        EXPECT_NEAR(p.x, c.offset.x, 0.3f) << name;
        float z = w->Transform().LocalEulerAngles().z;
        // Brings an angle read back in the 0 to 360 range into -180 to 180, so 352.5 compares as
        // -7.5.
        if (z > 180) z -= 360;
        float want = c.angle > 180 ? c.angle - 360 : c.angle;
        EXPECT_NEAR(z, want, 0.6f) << name;
        // Removed, with a frame to let that settle, before the next row starts on a new object.
        world().Destroy(w);
        Frames(1);
    }
}

}  // namespace
