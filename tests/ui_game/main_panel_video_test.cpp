/*
 * Runs the main panel's two video rewards from button press to effect: one button clears the crime
 * level and strikes the enemies, the other heals the player. Both tests go through one routine
 * that fills the world with tagged targets and a hero, instantiates the panel, presses the buttons
 * and lets game time pass. Recording components on those objects show what the rewards reached,
 * while the crime level is read from the shared player config. The fixture copies the global
 * variables and asset root first and puts them back afterwards.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/game_manager.h"
#include "enemies/artical_tag.h"
#include "platform/engine/registry.h"
#include "platform/ui/register_ui_components.h"
#include "tests/ads/ads_bridge_fixture.h"
#include "ui/main_panel.h"
#include "ui/ui_components.h"

namespace {

using BaseMonoManager::GameManager;
using BaseMonoManager::Panel::MainPanel;
using engine::SceneObject;

// What the clear-crime blow reaches: the damage of each "BeAttack".
class HitRecorder : public engine::Component {
  public:
    // One entry per call, so comparing with {1000} checks that the blow landed exactly once as
    // well as how hard it was.
    std::vector<int> hits;
    void BeAttack(int damage) { hits.push_back(damage); }
    static void Describe(engine::TypeBuilder<HitRecorder>& t) {
        t.Name("Test.HitRecorder").Method("BeAttack", &HitRecorder::BeAttack);
    }
};

// Outlives a single test, so the fixture constructor sets it back to 0.
int g_recovers = 0;
class FakeRecover : public engine::Component {
  public:
    void OnGiftRecower() { ++g_recovers; }
    static void Describe(engine::TypeBuilder<FakeRecover>& t) {
        t.Name("PlayerSkillCtrlBase").Method("OnGiftRecower", &FakeRecover::OnGiftRecower);
    }
};

class MainPanelVideo : public ads_test::AdsBridgeTest {
  protected:
    MainPanelVideo()
        : savedVars_(ManagerVars::GetManagerVars()), savedAssets_(engine::AssetRoot()) {
        engine::SetAssetRoot(HEROCITY_ASSET_DIR);
        engine::RegisterUiComponents(engine::Registry::Global());
        RegisterUiShellComponents(engine::Registry::Global());
        g_recovers = 0;
    }
    ~MainPanelVideo() override {
        // GetManagerVars returns a reference, so this overwrites the shared object itself and
        // changes to it do not reach the next test.
        ManagerVars::GetManagerVars() = savedVars_;
        engine::SetAssetRoot(savedAssets_);
    }
    HitRecorder* Target(const char* name, ScencePanemlType::EnemyType kind, bool npc) {
        SceneObject* o = world.CreateObject(name);
        auto* tag = o->AddComponent<ArticalTag>();
        tag->enemyType = kind;
        tag->isNPC = npc;
        return o->AddComponent<HitRecorder>();
    }

    // Clears the crime level and heals through videos the viewer watches or closes early.
    void ClearCrimeAndHeal(bool watch) {
        Begin({}, watch ? engine::AdViewer::Watch : engine::AdViewer::Close);
        RunFor(1.0);  // the first video loads
        // The flying hero's gift skills hold the video heal (skill 9).
        GameManager::Instance()->Vars().gameConfig.isHulk = false;
        auto& pc = GameManager::Instance()->Vars().playerConfig;
        // Non-zero starting values make both outcomes visible: 3 and 40 drop to 0 after a watched
        // video and stay as they are after a closed one.
        pc.playerCirLv = 3;
        pc.playerCirValue = 40;
        HitRecorder* soldier = Target("Soldier", ScencePanemlType::EnemyType::普通敌人, false);
        HitRecorder* tank = Target("Tank", ScencePanemlType::EnemyType::坦克, false);
        HitRecorder* walker = Target("Walker", ScencePanemlType::EnemyType::NPC, true);
        SceneObject* hero = world.CreateObject("Hero");
        hero->AddComponent<FakeRecover>();
        GameManager::Instance()->SetPlayer(hero);
        SceneObject* root = world.Instantiate("UI/MainPanel");
        // A failed ASSERT returns from this helper, not from the calling test; the call is the
        // last statement of both tests, so nothing runs on after it.
        ASSERT_NE(root, nullptr);
        auto* panel = root->GetComponent<MainPanel>();
        Frames(1);
        ASSERT_TRUE(panel->ButtonAt(2)->Object().Parent()->ActiveInHierarchy()) << "crime board";

        panel->ButtonAt(2)->Press();
        RunFor(4.0);  // the video plays to its end or is closed early
        const bool rewarded = watch;
        EXPECT_EQ(pc.playerCirLv, rewarded ? 0 : 3);
        EXPECT_EQ(pc.playerCirValue, rewarded ? 0 : 40);
        EXPECT_EQ(soldier->hits, rewarded ? std::vector<int>{1000} : std::vector<int>{});
        EXPECT_EQ(tank->hits, rewarded ? std::vector<int>{1000} : std::vector<int>{});
        EXPECT_TRUE(walker->hits.empty()) << "pedestrians are spared";
        if (rewarded) {
            pc.playerCirLv = 2;  // kills right after the clear do not raise it again
            RunFor(1.0);
            EXPECT_EQ(pc.playerCirLv, 0);
        }

        // Skill 9: a heal for a video; its button cools down either way.
        RunFor(6.0);
        engine::ui::Button* heal = panel->ButtonAt(12);
        heal->Press();
        // Read straight after the press with no frame in between, so the button has to be disabled
        // within Press itself.
        EXPECT_FALSE(heal->interactable);
        RunFor(4.0);
        EXPECT_EQ(g_recovers, rewarded ? 1 : 0);
        EXPECT_TRUE(heal->interactable);
    }

  private:
    ManagerVars savedVars_;
    std::string savedAssets_;
};

TEST_F(MainPanelVideo, AWatchedVideoClearsTheCrimeAndHeals) {
    ClearCrimeAndHeal(true);
}
TEST_F(MainPanelVideo, AClosedVideoChangesNothing) {
    ClearCrimeAndHeal(false);
}

}  // namespace
