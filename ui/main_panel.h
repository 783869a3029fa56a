#pragma once

#include <string>
#include <vector>

#include "heroes/fit_skill_types.h"
#include "platform/engine/handle.h"
#include "platform/tween/tween.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "ui/base_panel.h"
#include "ui/hud_keys.h"

namespace engine::ui {
class OpacityGroup;
}

namespace BaseMonoManager::Panel {

/// The main game's HUD: HP, experience and crime bars, the crime level and coins, the mission
/// board, and the buttons of the skills, the weapon modes, the brute's attack, grab and throw,
/// clearing the crime level and the settings. Buttons are addressed by position in btnCtrls:
/// 0/1 weapon switches, 2 clear crime (its parent is the crime board), 4..12 the gift skills
/// 1..9, 14/15 board/leave the mech suit, 17.. the brute's special skills; the other buttons
/// (attack, grab, throw, settings, mission OK) take the free positions.
class MainPanel : public BasePanel {
  public:
    engine::Handle<engine::ui::Image> bloodImg;  ///< HP bar (filled image).
    engine::Handle<engine::ui::Image> lvImg;     ///< Experience bar (filled image).
    engine::Handle<engine::ui::Image> cirImg;    ///< Crime-level bar (filled image).
    engine::Handle<engine::ui::Text> coin;       ///< Coin balance.
    engine::Handle<engine::ui::Image>
        cirLvImg;  ///< Crime-level icon (the configuration's crime sprites).
    engine::Handle<engine::ui::Text> lvText;                   ///< Hero level ("Lv.3"); optional.
    NormalSkillType puTongFitType = NormalSkillType::加特林;   ///< Selected normal weapon.
    SpecialSkillType superFitType = SpecialSkillType::火箭弹;  ///< Selected special weapon.
    /// The gift skill id (as OnSkillBtnDown takes) each brute skill button i runs.
    std::vector<int> hulkSkillIds;

    /// Skill button `id` (1..9): runs the gift skill, then cools the button at id + 3 down.
    void OnSkillBtnDown(int id);
    /// Brute skill button `index`: runs hulkSkillIds[index], then cools button 17 + index down.
    void OnHulkSkillBtnDown(int index);
    /// Gates the skill buttons by the hero's unlock state (every one is open in a run started
    /// with the skills unlocked).
    void InintJiNenngBtn();
    /// Toggles the normal weapon.
    void OnFitSwichBtnDown();
    /// Toggles the special weapon.
    void OnSuperFitSwichBtnDown();
    /// The brute's attack.
    void OnFitBtnDown();
    /// The brute's grab.
    void GeyThingBtn();
    /// The brute's throw.
    void ThrowThingBtn();
    /// Clears the crime level and finishes off the armed enemies around.
    void OnClearCirmleBtnDown();
    /// Clear-crime button: a rewarded video; the crime level clears once it is watched.
    void OnClearCirmleVideoBtnDown();
    /// An interstitial, then the settings panel on top.
    void OnSettingBtnDown();
    /// Hides the mission board at once.
    void OnMessionOkBtnDown();
    /// Shows a mission text on the board for a while.
    void MessionUIShow(std::string text);
    /// Fades the mission board out.
    void HideMession();
    /// Boards the mech suit at hand (GameManager.IS): it rides with the hero, its controls show.
    void OnUPISBtnDown();
    /// Leaves the mech suit: it stays 2 units ahead, the hero's own controls come back.
    void OnDownISBtnDown();
    /// Mech suit: fires rockets / starts / stops shooting (when a suit is there).
    void OnRocketIsBtnDown();
    void IsFitStart();
    void IsFitStartEnd();
    /// Debug handlers: HP change, +10 experience, +10 crime, +100 coins.
    void OnBloodChange(int value);
    void OnExpChange();
    void OnCirChange();
    void OnCoinChange();

    /// The button at a btnCtrls position, or null.
    engine::ui::Button* ButtonAt(int position) const;

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    static void Describe(engine::TypeBuilder<MainPanel>& t);

    /// Steps of a skill button's cool-down.
    static constexpr int kCoolDownSteps = 50;

  private:
    void RunSkill(int id);
    void StartCoolDown(int position);
    engine::Routine StartJiNnegFree(int length, engine::Handle<engine::ui::Button> button);
    engine::Routine KeepCrimeCleared();
    void ShowHeroGroups(bool brute);
    void EndCoolDowns();
    void ShowCrosshair(bool shown);
    void ShowHeroMesh(bool shown);
    void SetCameraRole(const glm::vec3& localPosition);
    void SwitchIcons(int position, bool oldWasOne);
    void RefreshTexts();

    engine::SceneObject* messionBord_ = nullptr;
    engine::ui::Text* messionInfo_ = nullptr;
    engine::ui::OpacityGroup* messionFade_ = nullptr;
    engine::SceneObject* fitBord_ = nullptr;
    engine::SceneObject* flyBord_ = nullptr;
    engine::SceneObject* hulkFitBtn_ = nullptr;
    engine::SceneObject* hulkSkillBtnGroup_ = nullptr;
    engine::SceneObject* isFit_ = nullptr;
    engine::Tween messionTween_;
    HudKeys::Reader keys_;  // the desktop keys and pad buttons of the buttons
    bool messionShow_ = false;
    bool listening_ = false;
    int shownCoin_ = -1;
    int shownLv_ = -1;
    int shownCirLv_ = -1;
};

}  // namespace BaseMonoManager::Panel
