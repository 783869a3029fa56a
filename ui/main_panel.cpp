/*
 * Runs the main HUD: it polls the player's config each frame for bars and texts, and turns button
 * clicks into calls on the hero, the mech suit or the GameManager. Buttons are found by their
 * position in btnCtrls, which this code, the authored data and the HudKeys table must agree on.
 * Hero and suit methods are reached by name through CallComponentMethod. A skill click runs the
 * skill and then a cool-down routine on its button. Mission messages arrive through the
 * EventCenter and share one tween and one delayed hide.
 */
#include "ui/main_panel.h"

#include <array>

#include <nlohmann/json.hpp>

#include "ads/ads_bridge.h"
#include "core/audio_manager.h"
#include "core/event_center.h"
#include "core/game_manager.h"
#include "core/run_config.hpp"
#include "enemies/artical_tag.h"
#include "heroes/brute_keys.h"
#include "heroes/player_move.h"
#include "platform/anim/animator.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/world.h"
#include "platform/input/input.hpp"
#include "platform/render/components/skinned_mesh_renderer.h"
#include "platform/ui/opacity_group.h"
#include "platform/ui/selectable.h"
#include "platform/vcam/state_driven_camera.h"
#include "ui/call_by_name.h"

namespace BaseMonoManager::Panel {
namespace {

using engine::SceneObject;
using engine::ui::Button;

// Positions in btnCtrls. HudKeys uses the same numbers, so reordering the authored list means
// changing both places.
constexpr int kClearCrimeButton = 2;
constexpr int kFirstSkillButton = 4;  // gift skill id 1
constexpr int kFirstHulkSkillButton = 17;
constexpr int kVideoIndex = 1;
constexpr std::string_view kSkillCtrl = "PlayerSkillCtrlBase";
constexpr std::string_view kHulkMove = "HulkMove";

// Accepts null so that optional children and failed lookups can be passed straight in.
void SetShown(SceneObject* o, bool shown) {
    if (o) o->SetActive(shown);
}

SceneObject* ChildOf(const Button* button, std::string_view name) {
    return button ? button->Object().FindChild(name) : nullptr;
}

// Calls a method of the hero's skill controller (on its model) or its brute mover.
bool CallOnHero(std::string_view type, engine::MethodName method, engine::MessageArg arg = {}) {
    SceneObject* player = GameManager::Instance()->Player();
    if (!player) {
        engine::Log::Warn("HUD: no hero for {}.{}", type, method.text);
        return false;
    }
    return CallComponentMethod(*player, type, method, arg);
}

// Sets an authored field of the hero's skill controller.
void SetOnHero(std::string_view type, std::string_view field, int value) {
    if (SceneObject* player = GameManager::Instance()->Player())
        SetComponentField(*player, type, field, value);
    else
        engine::Log::Warn("HUD: no hero for {}.{}", type, field);
}

void SetGiftSkill(int value) {
    SceneObject* player = GameManager::Instance()->Player();
    // If the hero, its PlayerMove or the animator is missing, the parameter is left unset without
    // a warning.
    auto* move = player ? player->GetComponent<PlayerMove>() : nullptr;
    if (engine::Animator* anim = move ? move->playerAnim.Get() : nullptr)
        anim->SetInteger("GiftSkill", value);
}

}  // namespace

void MainPanel::Describe(engine::TypeBuilder<MainPanel>& t) {
    t.Name("BaseMonoManager.Panel.MainPanel").Base<BasePanel>();
    BasePanel::Describe(t);
    t.Field("bloodImg", &MainPanel::bloodImg)
        .Field("lvImg", &MainPanel::lvImg)
        .Field("cirImg", &MainPanel::cirImg)
        .Field("coin", &MainPanel::coin)
        .Field("cirLvImg", &MainPanel::cirLvImg)
        .Field("lvText", &MainPanel::lvText)
        .Field("puTongFitType", &MainPanel::puTongFitType)
        .Field("superFitType", &MainPanel::superFitType)
        .Field("hulkSkillIds", &MainPanel::hulkSkillIds);
    // These children are optional, so each pointer may stay null and its users have to allow for
    // that.
    t.Child("messionBord_", &MainPanel::messionBord_, "MessionBord")
        .Optional()
        .Child("fitBord_", &MainPanel::fitBord_, "FitBord")
        .Optional()
        .Child("flyBord_", &MainPanel::flyBord_, "FlyBord")
        .Optional()
        .Child("hulkFitBtn_", &MainPanel::hulkFitBtn_, "HulkFitBtn")
        .Optional()
        .Child("hulkSkillBtnGroup_", &MainPanel::hulkSkillBtnGroup_, "HulkSkillBtnGroup")
        .Optional()
        .Child("isFit_", &MainPanel::isFit_, "IsFit")
        .Optional();
    // The strings are the names used for calls by name. HideMession is also passed to Invoke and
    // CancelInvoke, so those spellings must change together.
    t.Method("OnSkillBtnDown", &MainPanel::OnSkillBtnDown)
        .Method("OnHulkSkillBtnDown", &MainPanel::OnHulkSkillBtnDown)
        .Method("InintJiNenngBtn", &MainPanel::InintJiNenngBtn)
        .Method("OnFitSwichBtnDown", &MainPanel::OnFitSwichBtnDown)
        .Method("OnSuperFitSwichBtnDown", &MainPanel::OnSuperFitSwichBtnDown)
        .Method("OnFitBtnDown", &MainPanel::OnFitBtnDown)
        .Method("GeyThingBtn", &MainPanel::GeyThingBtn)
        .Method("ThrowThingBtn", &MainPanel::ThrowThingBtn)
        .Method("OnClearCirmleBtnDown", &MainPanel::OnClearCirmleBtnDown)
        .Method("OnClearCirmleVideoBtnDown", &MainPanel::OnClearCirmleVideoBtnDown)
        .Method("OnSettingBtnDown", &MainPanel::OnSettingBtnDown)
        .Method("OnMessionOkBtnDown", &MainPanel::OnMessionOkBtnDown)
        .Method("MessionUIShow", &MainPanel::MessionUIShow)
        .Method("HideMession", &MainPanel::HideMession)
        .Method("OnUPISBtnDown", &MainPanel::OnUPISBtnDown)
        .Method("OnDownISBtnDown", &MainPanel::OnDownISBtnDown)
        .Method("OnRocketIsBtnDown", &MainPanel::OnRocketIsBtnDown)
        .Method("IsFitStart", &MainPanel::IsFitStart)
        .Method("IsFitStartEnd", &MainPanel::IsFitStartEnd)
        .Method("OnBloodChange", &MainPanel::OnBloodChange)
        .Method("OnExpChange", &MainPanel::OnExpChange)
        .Method("OnCirChange", &MainPanel::OnCirChange)
        .Method("OnCoinChange", &MainPanel::OnCoinChange);
}

Button* MainPanel::ButtonAt(int position) const {
    // Null stands for a position outside the list as well as for an entry whose button is gone, so
    // callers need only one check.
    if (position < 0 || position >= static_cast<int>(btnCtrls.size())) return nullptr;
    return btnCtrls[static_cast<size_t>(position)].button.Get();
}

void MainPanel::Start() {
    InitPanelType();
    // Comes after registration, so the HUD ends up active whatever registering did to its
    // visibility.
    Object().SetActive(true);
    InintJiNenngBtn();
    ShowHeroGroups(GameManager::Instance()->Vars().gameConfig.isHulk);
    if (messionBord_) {
        if (SceneObject* info = messionBord_->FindChild("Info"))
            messionInfo_ = info->GetComponent<engine::ui::Text>();
        messionFade_ = messionBord_->GetComponent<engine::ui::OpacityGroup>();
        // The board is hidden only after its text and fade group have been looked up;
        // MessionUIShow brings it back.
        messionBord_->SetActive(false);
    }
    EventCenter::AddListener(EventCentType::MESSION_UI, this, &MainPanel::MessionUIShow);
    // Remembers that the listener was added, so OnDestroy does not remove one when Start never
    // ran.
    listening_ = true;
}

void MainPanel::OnEnable() {
    // Cool-downs are routines of this panel and end when it is hidden: a button left half way
    // would stay disabled for good. Each comes back ready, then the unlock state gates it.
    EndCoolDowns();
    InintJiNenngBtn();
}

void MainPanel::EndCoolDowns() {
    for (const BtnCtrl& ctrl : btnCtrls) {
        Button* button = ctrl.button.Get();
        SceneObject* ice = ChildOf(button, "Ice");
        // Only buttons with an Ice child are reset. ChildOf returns null for a null button, so a
        // non-null ice also proves that button can be used below.
        if (!ice) continue;
        if (auto* img = ice->GetComponent<engine::ui::Image>()) img->fillAmount = 0.0f;
        button->SetInteractable(true);
    }
}

void MainPanel::OnDestroy() {
    if (listening_)
        EventCenter::RemoveListener(EventCentType::MESSION_UI, this, &MainPanel::MessionUIShow);
    listening_ = false;
    messionTween_.Kill();
}

// The brute's groups and the flying hero's are opposites, so one set shows at a time. The suit's
// controls are hidden in both cases; OnUPISBtnDown shows them.
void MainPanel::ShowHeroGroups(bool brute) {
    SetShown(hulkFitBtn_, brute);
    SetShown(hulkSkillBtnGroup_, brute);
    SetShown(fitBord_, !brute);
    SetShown(flyBord_, !brute);
    SetShown(isFit_, false);
}

void MainPanel::Update() {
    GameManager& gm = *GameManager::Instance();
    const ManagerVars& vars = gm.Vars();
    const auto& pc = vars.playerConfig;
    // The cast avoids integer division: 30 of 120 gives 0.25, not 0. A maximum of zero or less
    // shows an empty bar instead of dividing by it.
    if (auto* img = bloodImg.Get())
        img->fillAmount = pc.defcultHP > 0 ? static_cast<float>(pc.HP) / pc.defcultHP : 0.0f;
    if (auto* img = lvImg.Get()) {
        const bool known =
            pc.playerLv >= 0 && pc.playerLv < static_cast<int>(pc.playerExpLvUp.size());
        // The level indexes the table of experience needed. With 50 of 200 points the bar stands
        // at 0.25; a level outside the table gives a need of 0 and so a full bar.
        const int need = known ? pc.playerExpLvUp[static_cast<size_t>(pc.playerLv)] : 0;
        // Past the last threshold the hero is at the top level: the bar stays full.
        img->fillAmount = need > 0 ? static_cast<float>(pc.playerExp) / need : 1.0f;
    }
    // Five levels fill the bar, so level 3 shows 0.6.
    if (auto* img = cirImg.Get()) img->fillAmount = static_cast<float>(pc.playerCirLv) / 5.0f;
    RefreshTexts();

    // The clear-crime button's parent is the whole board, so that is what gets shown or hidden.
    SceneObject* crimeBord =
        ButtonAt(kClearCrimeButton) ? ButtonAt(kClearCrimeButton)->Object().Parent() : nullptr;
    if (crimeBord) {
        // Starts from the current state and lets later tests override earlier ones: a level above
        // 0 shows the board outside siege mode, while level 0 or a siege gameType hides it.
        // SetActive is called only when the result differs.
        bool shown = crimeBord->ActiveSelf();
        if (pc.playerCirLv > 0 && gm.GameMode != GameType::SIEGE_GAME) shown = true;
        if (pc.playerCirLv == 0) shown = false;
        if (vars.gameType == GameType::SIEGE_GAME) shown = false;
        if (shown != crimeBord->ActiveSelf()) crimeBord->SetActive(shown);
    }
    // Keys are read last, so a press is judged against the crime board's visibility as just set. A
    // world without an input service simply has no key control.
    if (const auto* input = GetWorld().GetService<engine::Input>())
        keys_.Press(*input, BruteKeys::Paused(), *this);
}

void MainPanel::RefreshTexts() {
    const auto& vars = GameManager::Instance()->Vars();
    const auto& pc = vars.playerConfig;
    // Texts change only when their value does: no formatting per frame.
    if (pc.coin != shownCoin_) {
        // The shown value is recorded only once a widget exists to display it, so a missing text
        // is tried again on the next update.
        if (auto* text = coin.Get()) {
            shownCoin_ = pc.coin;
            text->SetText(std::to_string(pc.coin));
        }
    }
    if (pc.playerLv != shownLv_) {
        if (auto* text = lvText.Get()) {
            shownLv_ = pc.playerLv;
            // Levels count from 0 inside and from 1 on screen: playerLv 0 reads "Lv.1".
            text->SetText("Lv." + std::to_string(pc.playerLv + 1));
        }
    }
    if (pc.playerCirLv != shownCirLv_) {
        if (auto* img = cirLvImg.Get()) {
            shownCirLv_ = pc.playerCirLv;
            const auto& sprites = vars.res.crimeSprite;
            // Level 1 uses sprite 0. Level 0, or one past the list, keeps the previous sprite but
            // is still recorded as shown.
            const int i = pc.playerCirLv - 1;
            if (i >= 0 && i < static_cast<int>(sprites.size()))
                img->SetSprite(sprites[static_cast<size_t>(i)].Get());
        }
    }
}

void MainPanel::InintJiNenngBtn() {
    const ManagerVars& vars = GameManager::Instance()->Vars();
    const bool brute = vars.gameConfig.isHulk;
    const auto& skills = brute ? vars.playerConfig.skillInfos_Hulk : vars.playerConfig.skillInfos;
    const int first = brute ? kFirstHulkSkillButton : kFirstSkillButton;
    for (size_t i = 0; i < skills.size(); ++i) {
        // Skill i sits i places after the first button of its group: i = 2 is position 19 for the
        // brute and 6 for the flying hero.
        Button* button = ButtonAt(first + static_cast<int>(i));
        if (!button) {
            GetWorld().ReportContent(
                fmt::format("{}: MainPanel has no button at {} for skill {}",
                            engine::ObjectPath(Object()), first + static_cast<int>(i), i),
                false);
            continue;
        }
        // The run's unlock opens the buttons only: the save keeps the player's own locks.
        const bool locked = skills[i].isLock && !RunConfig::Get().unlockSkills;
        button->SetInteractable(!locked);
        // The button's Image child appears exactly when the skill is locked.
        SetShown(ChildOf(button, "Image"), locked);
    }
}

// Each id maps to one method of the hero's skill controller; ids 1 and 2 also set the animator's
// GiftSkill. Ids 3 and 9 call the same method, but 9 only from the video's callback. An unknown id
// does nothing.
void MainPanel::RunSkill(int id) {
    switch (id) {
        case 1:
            AudioManager::Instance()->AudioPlayerEffect(SoundType::元气弹);
            SetGiftSkill(1);
            CallOnHero(kSkillCtrl, "OnGiftAirburstBomb");
            break;
        case 2:
            CallOnHero(kSkillCtrl, "OnGiftSuperPower");
            SetGiftSkill(2);
            break;
        case 3:
            CallOnHero(kSkillCtrl, "OnGiftRecower");
            break;
        case 4:
            CallOnHero(kSkillCtrl, "InitDarkHole");
            break;
        case 5:
            CallOnHero(kSkillCtrl, "InitSuperLayzerSkill");
            break;
        case 6:
            CallOnHero(kSkillCtrl, "OnLayZerClick");
            break;
        case 7:
            CallOnHero(kSkillCtrl, "OnFitGroundClick");
            break;
        case 8:
            CallOnHero(kSkillCtrl, "OnWuDiBtnClick");
            break;
        case 9:
            // The hero is looked up again when the reward arrives: it may be gone by then.
            AdsBridge::Instance()->ADSVideoShow(
                kVideoIndex, [] { CallOnHero(kSkillCtrl, "OnGiftRecower"); }, "看广告恢复生命值");
            break;
        default:
            break;
    }
}

void MainPanel::OnSkillBtnDown(int id) {
    RunSkill(id);
    // Skill ids start at 1 and their buttons at position 4, so id 1 cools button 4 and id 9 button
    // 12. The cool-down starts even if the skill found no hero.
    StartCoolDown(id + 3);
}

void MainPanel::OnHulkSkillBtnDown(int index) {
    // A bad index returns before the skill and the cool-down, so the button stays usable.
    if (index < 0 || index >= static_cast<int>(hulkSkillIds.size())) {
        GetWorld().ReportContent(fmt::format("{}: MainPanel hulkSkillIds has no entry {}",
                                             engine::ObjectPath(Object()), index),
                                 false);
        return;
    }
    RunSkill(hulkSkillIds[static_cast<size_t>(index)]);
    // The cool-down follows the button's index, not the skill id it maps to: index 2 cools
    // position 19 whatever hulkSkillIds holds there.
    StartCoolDown(kFirstHulkSkillButton + index);
}

void MainPanel::StartCoolDown(int position) {
    Button* button = ButtonAt(position);
    if (!button) return;
    StartRoutine(StartJiNnegFree(kCoolDownSteps, engine::Handle<Button>(button)));
}

// Takes handles because the button or its Ice image may be destroyed while the routine waits. The
// Ice image is optional; without it the button is still disabled for the same time.
engine::Routine MainPanel::StartJiNnegFree(int length, engine::Handle<Button> button) {
    if (!button) co_return;
    engine::ui::Image* ice = nullptr;
    if (SceneObject* o = ChildOf(button.Get(), "Ice")) ice = o->GetComponent<engine::ui::Image>();
    engine::Handle<engine::ui::Image> iceHandle(ice);
    button->SetInteractable(false);
    if (ice) ice->fillAmount = 1.0f;
    for (int i = 0; i < length; ++i) {
        // Each step takes an equal share: a length of 50 lowers the fill by 0.02 and waits 50
        // times 0.01 seconds, 0.5 in all.
        if (auto* img = iceHandle.Get()) img->fillAmount -= 1.0f / static_cast<float>(length);
        // Disabled again at every step, so that other code enabling the button meanwhile, such as
        // InintJiNenngBtn, does not cut the cool-down short.
        if (Button* b = button.Get()) b->SetInteractable(false);
        co_await engine::Wait(0.01f);
        if (!button) co_return;
    }
    // Repeated float subtraction may leave a small remainder, so the fill is set to exactly zero.
    if (auto* img = iceHandle.Get()) img->fillAmount = 0.0f;
    button->SetInteractable(true);
}

// Turns one icon off and the other on, so a single choice is marked: Left when oldWasOne is true,
// Right when it is false.
void MainPanel::SwitchIcons(int position, bool oldWasOne) {
    Button* button = ButtonAt(position);
    SetShown(ChildOf(button, oldWasOne ? "RightIconChoose" : "LeftIconChoose"), false);
    SetShown(ChildOf(button, oldWasOne ? "LeftIconChoose" : "RightIconChoose"), true);
}

void MainPanel::OnFitSwichBtnDown() {
    // Read before the type changes, since both the new value and the icons depend on the old one.
    // A value other than the two handled here switches to the first.
    const bool oldWasOne = puTongFitType == NormalSkillType::激光;
    puTongFitType = oldWasOne ? NormalSkillType::加特林 : NormalSkillType::激光;
    SwitchIcons(0, oldWasOne);
    SetOnHero(kSkillCtrl, "normalSkillType", static_cast<int>(puTongFitType));
}

void MainPanel::OnSuperFitSwichBtnDown() {
    const bool oldWasOne = superFitType == SpecialSkillType::机器人;
    superFitType = oldWasOne ? SpecialSkillType::火箭弹 : SpecialSkillType::机器人;
    SwitchIcons(1, oldWasOne);
    SetOnHero(kSkillCtrl, "specialSkillType", static_cast<int>(superFitType));
}

void MainPanel::OnFitBtnDown() {
    CallOnHero(kHulkMove, "OnHulkFitBtnDown");
}
void MainPanel::GeyThingBtn() {
    CallOnHero(kHulkMove, "OnGetThing");
}
void MainPanel::ThrowThingBtn() {
    CallOnHero(kHulkMove, "OnThrowThing");
}

// Resets crime at once, then hits the enemies that are not NPCs kind by kind in the order of
// kOrder. Kinds outside that list are left alone.
void MainPanel::OnClearCirmleBtnDown() {
    auto& pc = GameManager::Instance()->Vars().playerConfig;
    pc.playerCirLv = 0;
    pc.playerCirValue = 0;
    if (Button* b = ButtonAt(kClearCrimeButton)) SetShown(b->Object().Parent(), false);

    using Kind = ScencePanemlType::EnemyType;
    constexpr std::array<Kind, 4> kOrder{Kind::装甲车, Kind::普通敌人, Kind::武装直升机,
                                         Kind::坦克};
    std::vector<ArticalTag*> tags;
    // The scene is searched once and the handles are collected before the first hit, so the loop
    // over raw tags is finished when objects start to be destroyed.
    GetWorld().FindObjectsOfType(tags);
    std::vector<engine::Handle<SceneObject>> targets;
    for (Kind kind : kOrder) {
        for (ArticalTag* tag : tags) {
            if (tag->enemyType == kind && !tag->isNPC) targets.emplace_back(&tag->Object());
        }
    }
    // A hit may destroy other targets (a blast): each is asked for again right before its own.
    for (auto& target : targets) {
        if (SceneObject* o = target.Get()) o->SendMessage("BeAttack", 1000);
    }
    // Crime gained just after the clear, for example from the hits above, is wiped by this
    // routine.
    StartRoutine(KeepCrimeCleared());
}

engine::Routine MainPanel::KeepCrimeCleared() {
    // Writes zero five times, at about 0, 1, 2, 3 and 4 seconds, so crime raised between two
    // writes lasts at most until the next one.
    for (int i = 0; i < 5; ++i) {
        auto& pc = GameManager::Instance()->Vars().playerConfig;
        pc.playerCirLv = 0;
        pc.playerCirValue = 0;
        co_await engine::Wait(1.0f);
    }
}

void MainPanel::OnClearCirmleVideoBtnDown() {
    // The reward may arrive after this panel is gone, so the callback holds a handle and then does
    // nothing.
    engine::Handle<MainPanel> self(this);
    AdsBridge::Instance()->ADSVideoShow(
        kVideoIndex,
        [self] {
            if (MainPanel* panel = self.Get()) panel->OnClearCirmleBtnDown();
        },
        "看广告清除犯罪等级");
}

void MainPanel::OnSettingBtnDown() {
    AdsBridge::Instance()->ADSInterstitialShow("无");
    // Passing true keeps the HUD itself active while the settings panel opens.
    GetPanel(PanelType::SET_PANEL, true);
}

void MainPanel::OnMessionOkBtnDown() {
    // Stops the fade and the pending hide as well, so that neither acts on a later message.
    messionTween_.Kill();
    CancelInvoke("HideMession");
    messionShow_ = false;
    SetShown(messionBord_, false);
}

void MainPanel::MessionUIShow(std::string text) {
    // Looked up again in case the child was not bound earlier. The text and fade group are still
    // only those found in Start.
    if (!messionBord_) messionBord_ = Object().FindChild("MessionBord");
    if (!messionBord_) {
        GetWorld().ReportContent(
            fmt::format("{}: MainPanel has no MessionBord", engine::ObjectPath(Object())), false);
        return;
    }
    // A new message may arrive while an older one is showing; without these two calls the old
    // timer would hide the new text early.
    messionTween_.Kill();
    CancelInvoke("HideMession");
    if (messionInfo_) messionInfo_->SetText("");
    messionBord_->SetActive(true);
    messionShow_ = true;
    if (messionFade_) {
        messionFade_->alpha = 0.0f;
        engine::Handle<MainPanel> self(this);
        // Fades in for 0.5 seconds and then waits 2, so hiding begins after 2.5 seconds, the same
        // as the plain delay used without a fade group.
        messionTween_ = engine::Tween::Fade(*messionBord_, *messionFade_, 1.0f, 0.5f);
        messionTween_.OnComplete([self] {
            if (MainPanel* p = self.Get()) p->Invoke("HideMession", 2.0f);
        });
    } else {
        Invoke("HideMession", 2.5f);
    }
    if (messionInfo_) messionInfo_->SetText(text);
}

void MainPanel::HideMession() {
    if (!messionBord_) return;
    // One closing step serves both paths: run at once without a fade group, or when the 0.15
    // second fade-out completes. It holds a handle because the panel may be gone by then.
    auto done = [self = engine::Handle<MainPanel>(this)] {
        if (MainPanel* p = self.Get()) {
            p->messionShow_ = false;
            SetShown(p->messionBord_, false);
        }
    };
    if (!messionFade_) {
        done();
        return;
    }
    messionTween_ = engine::Tween::Fade(*messionBord_, *messionFade_, 0.0f, 0.15f);
    messionTween_.OnComplete(done);
}

void MainPanel::ShowCrosshair(bool shown) {
    if (SceneObject* second = GetWorld().Find("Canvas_Secound"))
        SetShown(second->FindChild("zhunXin"), shown);
}

void MainPanel::ShowHeroMesh(bool shown) {
    SceneObject* player = GameManager::Instance()->Player();
    // Only the renderer is switched, so the hero object stays active and can carry the suit
    // parented to it.
    if (auto* mesh =
            player ? player->GetComponentInChildren<engine::SkinnedMeshRenderer>(true) : nullptr)
        mesh->SetEnabled(shown);
}

void MainPanel::SetCameraRole(const glm::vec3& localPosition) {
    if (SceneObject* role = GetWorld().Find("Camerarole"))
        role->Transform().SetLocalPosition(localPosition);
}

void MainPanel::OnUPISBtnDown() {
    GameManager& gm = *GameManager::Instance();
    SceneObject* suit = gm.IS.Get();
    SceneObject* player = gm.Player();
    // Checked before anything changes, so a failed boarding leaves the HUD, camera and hero as
    // they were.
    if (!suit || !player) {
        engine::Log::Warn("HUD: no mech suit at hand to board");
        return;
    }
    // Position 14 boards and 15 leaves, so the two swap; position 5, a gift skill button, is
    // hidden while the suit is driven.
    SetShown(ButtonAt(14) ? &ButtonAt(14)->Object() : nullptr, false);
    SetShown(ButtonAt(15) ? &ButtonAt(15)->Object() : nullptr, true);
    SetShown(ButtonAt(5) ? &ButtonAt(5)->Object() : nullptr, false);
    ShowHeroMesh(false);
    ShowCrosshair(true);
    suit->Transform().SetParent(&player->Transform(), false);
    // Set after the parent, because the offset and angles are relative to the hero.
    suit->Transform().SetLocalPosition({0.0f, -1.22f, 0.0f});
    suit->Transform().SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
    gm.SetIsdrive(true);
    if (SceneObject* group = GetWorld().Find("VistacamGroup")) {
        if (auto* cam = group->GetComponent<engine::StateDrivenCamera>())
            cam->SetAnimatedTarget(suit->GetComponentInChildren<engine::Animator>(true));
    }
    // All hero groups go, whichever hero plays; ShowHeroGroups picks the right ones again on
    // leaving.
    SetShown(fitBord_, false);
    SetShown(flyBord_, false);
    SetShown(hulkFitBtn_, false);
    SetShown(hulkSkillBtnGroup_, false);
    SetShown(isFit_, true);
    SetCameraRole({-0.07f, 3.66f, 3.23f});
}

void MainPanel::OnDownISBtnDown() {
    GameManager& gm = *GameManager::Instance();
    ShowCrosshair(false);
    SetShown(ButtonAt(15) ? &ButtonAt(15)->Object() : nullptr, false);
    SetShown(ButtonAt(5) ? &ButtonAt(5)->Object() : nullptr, true);
    SetCameraRole({-0.023f, 1.215f, 0.762f});
    ShowHeroMesh(true);
    SceneObject* player = gm.Player();
    // Only this block needs the suit. If it was destroyed while driven, the HUD, camera and hero
    // mesh are still restored.
    if (SceneObject* suit = gm.IS.Get()) {
        // Detached first, so the suit no longer follows the hero when it is placed 2 units along
        // the hero's forward: from (5, 0, 5) facing (0, 0, 1) it goes to (5, 0, 7).
        suit->Transform().SetParent(nullptr, true);
        if (player)
            suit->Transform().SetPosition(suit->Transform().Position() +
                                          player->Transform().Forward() * 2.0f);
    }
    gm.SetIsdrive(false);
    if (SceneObject* group = GetWorld().Find("VistacamGroup")) {
        if (auto* cam = group->GetComponent<engine::StateDrivenCamera>())
            cam->SetAnimatedTarget(nullptr);
    }
    ShowHeroGroups(gm.Vars().gameConfig.isHulk);
}

// The suit is looked up at each click, and with none at hand the click does nothing; the two
// shooting handlers below work the same way.
void MainPanel::OnRocketIsBtnDown() {
    if (SceneObject* suit = GameManager::Instance()->IS.Get())
        CallComponentMethod(*suit, "IsCtrl", "OnFeiDanBtnClick");
}
void MainPanel::IsFitStart() {
    if (SceneObject* suit = GameManager::Instance()->IS.Get())
        CallComponentMethod(*suit, "IsCtrl", "ShootStart");
}
void MainPanel::IsFitStartEnd() {
    if (SceneObject* suit = GameManager::Instance()->IS.Get())
        CallComponentMethod(*suit, "IsCtrl", "ShootEnd");
}

// This handler and the three below touch no widget: Update and RefreshTexts read the values from
// the player config on their own.
void MainPanel::OnBloodChange(int value) {
    GameManager::Instance()->HPChange(value);
}
void MainPanel::OnExpChange() {
    GameManager::Instance()->ExpChange(10);
}
void MainPanel::OnCirChange() {
    GameManager::Instance()->CirValeChange(10);
}
void MainPanel::OnCoinChange() {
    GameManager::Instance()->GetCoin(100);
}

}  // namespace BaseMonoManager::Panel
