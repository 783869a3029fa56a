/*
 * Common ground for the gift skills and for the brute's animation events. A skill looks up its
 * authored row by type, creates its effect from that row's template and drives the model's
 * animator through two small setters. Animation events arrive at this component on the model and
 * are passed on to HulkMove through hulkCtrl. The gun, the animator and HulkMove are weak handles
 * resolved at each use, so a hero that lacks one of them simply skips that call. Describe
 * publishes the fields, the component links and the methods that can be reached by name.
 */
#include "heroes/player_skill_ctrl_base.h"

#include "core/audio_manager.h"
#include "enemies/projectiles/projectile_actor.h"
#include "heroes/hulk_move.h"
#include "platform/anim/animator.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_object.h"

// A new skill needs a line here as well as an enumerator in the header; the text repeats the
// enumerator's own spelling.
void DescribeEnum(engine::EnumBuilder<GiftSkillType>& e) {
    e.Name("GiftSkillType")
        .Value("超级强化", GiftSkillType::超级强化)
        .Value("元气弹", GiftSkillType::元气弹)
        .Value("超级激光", GiftSkillType::超级激光)
        .Value("黑洞", GiftSkillType::黑洞)
        .Value("回血", GiftSkillType::回血)
        .Value("无敌加速跑", GiftSkillType::无敌加速跑)
        .Value("头顶激光", GiftSkillType::头顶激光)
        .Value("捶地板", GiftSkillType::捶地板);
}

// Describes the row as a type of its own, because giftSkillInfo is a list of these structs and is
// itself registered as a field.
void PlayerSkillCtrlBase::GiftSkillInfo::Describe(engine::TypeBuilder<GiftSkillInfo>& t) {
    t.Name("PlayerSkillCtrlBase.GiftSkillInfo");
    t.Field("giftSkillName", &GiftSkillInfo::giftSkillName)
        .Field("skillType", &GiftSkillInfo::skillType)
        .Field("skillObject", &GiftSkillInfo::skillObject)
        .Field("skillTemplate", &GiftSkillInfo::skillTemplate)
        .Field("skillInitTrans", &GiftSkillInfo::skillInitTrans);
}

// Linear search in authored order, so with duplicate rows the first wins: for rows 黑洞, 回血, 黑洞 a
// search for 黑洞 gives 0. An empty list gives -1.
int PlayerSkillCtrlBase::GetGiftSkill(GiftSkillType type) const {
    for (size_t i = 0; i < giftSkillInfo.size(); ++i) {
        if (giftSkillInfo[i].skillType == type) return static_cast<int>(i);
    }
    return -1;
}

// The result points into giftSkillInfo, so it must not be kept across a change to that list.
// Callers have to test for null, which is returned after a warning that names the object and the
// skill number.
const PlayerSkillCtrlBase::GiftSkillInfo* PlayerSkillCtrlBase::Row(GiftSkillType type) const {
    const int index = GetGiftSkill(type);
    if (index < 0) {
        engine::Log::Warn("{}: PlayerSkillCtrlBase has no giftSkillInfo row for skill {}",
                          engine::ObjectPath(Object()), static_cast<int>(type));
        return nullptr;
    }
    return &giftSkillInfo[static_cast<size_t>(index)];
}

// Falls back to the model's own transform when it has no parent, so the reference is valid either
// way.
engine::Transform& PlayerSkillCtrlBase::Hero() const {
    engine::Transform* parent = Transform().Parent();
    return parent ? *parent : Transform();
}

void PlayerSkillCtrlBase::StopGun() {
    // The leading :: is needed: inside this class the plain name means the member handle, not the
    // gun's class.
    if (::projectileActor* gun = projectileActor.Get()) gun->FireEnd();
}

void PlayerSkillCtrlBase::SetGiftSkill(int value) {
    if (engine::Animator* anim = anim_.Get()) anim->SetInteger("GiftSkill", value);
}

// Sets the playback speed outright instead of multiplying it, so whoever changes it has to put the
// old value back.
void PlayerSkillCtrlBase::SetAnimSpeed(float value) {
    if (engine::Animator* anim = anim_.Get()) anim->speed = value;
}

// Creates the effect under `parent` by template name. Null means either that the row has no
// template or that creating the copy failed; both give the same warning, and the caller must check
// the result.
engine::SceneObject* PlayerSkillCtrlBase::SpawnEffect(const GiftSkillInfo& row,
                                                      engine::Transform* parent) {
    engine::SceneObject* effect = row.skillTemplate.Empty()
                                      ? nullptr
                                      : GetWorld().Instantiate(row.skillTemplate.Name(), parent);
    if (!effect) {
        engine::Log::Warn("{}: skill {} ({}) has no effect template that loads (\"{}\")",
                          engine::ObjectPath(Object()), static_cast<int>(row.skillType),
                          row.giftSkillName, row.skillTemplate.Name());
    }
    return effect;
}

// Only writes the countdown and leaves the shutdown to the laser's own routine. An object with no
// skill controller on it or below is left alone.
void PlayerSkillCtrlBase::StopLaserOf(engine::SceneObject& hero) {
    if (auto* skills = hero.GetComponentInChildren<PlayerSkillCtrlBase>()) skills->layzerTime = 0;
}

void PlayerSkillCtrlBase::MoveAudio() {
    BaseMonoManager::AudioManager::Instance()->AudioPlayerEffect(SoundType::移动脚步);
}

void PlayerSkillCtrlBase::OnAnimStart(int index) {
    // A start event with index 2 is dropped here, while the hit and end events below pass on
    // whatever index they carry.
    if (HulkMove* hulk = hulkCtrl.Get(); hulk && index == 0) hulk->OnHulkAnimStart(index);
}

void PlayerSkillCtrlBase::OnAnimCallBack(int index) {
    if (HulkMove* hulk = hulkCtrl.Get()) hulk->OnHulkAnimCallBack(index);
}

void PlayerSkillCtrlBase::OnAnimEnd(int index) {
    if (HulkMove* hulk = hulkCtrl.Get()) hulk->OnHulkAnimEnd(index);
}

// This and the next three relays carry the pick-up and throw clips' events unchanged; what is held
// and when it is released is decided in HulkMove.
void PlayerSkillCtrlBase::GetThing() {
    if (HulkMove* hulk = hulkCtrl.Get()) hulk->GetThing();
}

void PlayerSkillCtrlBase::GetThingEnd() {
    if (HulkMove* hulk = hulkCtrl.Get()) hulk->GetThingEnd();
}

void PlayerSkillCtrlBase::ThrowThing() {
    if (HulkMove* hulk = hulkCtrl.Get()) hulk->ThrowThing();
}

void PlayerSkillCtrlBase::ThrowThingEnd() {
    if (HulkMove* hulk = hulkCtrl.Get()) hulk->ThrowThingEnd();
}

void PlayerSkillCtrlBase::Describe(engine::TypeBuilder<PlayerSkillCtrlBase>& t) {
    t.Name("PlayerSkillCtrlBase");
    // Each Range belongs to the field registered just before it: 0 to 3600 limits
    // onGiftSuperPower, not nengliangdanIscale.
    t.Field("projectileActor", &PlayerSkillCtrlBase::projectileActor)
        .Field("lockFit", &PlayerSkillCtrlBase::lockFit)
        .Field("fitPower", &PlayerSkillCtrlBase::fitPower)
        .Range(0, 100000)
        .Field("onGiftSuperPower", &PlayerSkillCtrlBase::onGiftSuperPower)
        .Range(0, 3600)
        .Field("nengliangdanIscale", &PlayerSkillCtrlBase::nengliangdanIscale)
        .Range(0, 100)
        .Field("nengliangdanIscaleTime", &PlayerSkillCtrlBase::nengliangdanIscaleTime)
        .Range(0, 60)
        .Field("nengliangdanIIscale", &PlayerSkillCtrlBase::nengliangdanIIscale)
        .Range(0, 100)
        .Field("nengliangdanIIscaleTime", &PlayerSkillCtrlBase::nengliangdanIIscaleTime)
        .Range(0, 60)
        .Field("giftSkillInfo", &PlayerSkillCtrlBase::giftSkillInfo);
    // Both links are optional, so a hero without HulkMove above it or an animator beside it can
    // still carry this component; this is why the handles are tested at each use.
    t.InParent(&PlayerSkillCtrlBase::hulkCtrl).Optional();
    t.Sibling(&PlayerSkillCtrlBase::anim_).Optional();
    // The strings are what callers by name have to match, so renaming a method here also means
    // changing whatever refers to it by that text.
    t.Method("MoveAudio", &PlayerSkillCtrlBase::MoveAudio)
        .Method("OnAnimStart", &PlayerSkillCtrlBase::OnAnimStart)
        .Method("OnAnimCallBack", &PlayerSkillCtrlBase::OnAnimCallBack)
        .Method("OnAnimEnd", &PlayerSkillCtrlBase::OnAnimEnd)
        .Method("GetThing", &PlayerSkillCtrlBase::GetThing)
        .Method("GetThingEnd", &PlayerSkillCtrlBase::GetThingEnd)
        .Method("ThrowThing", &PlayerSkillCtrlBase::ThrowThing)
        .Method("ThrowThingEnd", &PlayerSkillCtrlBase::ThrowThingEnd)
        .Method("OnGiftSuperPower", &PlayerSkillCtrlBase::OnGiftSuperPower)
        .Method("OnGiftAirburstBomb", &PlayerSkillCtrlBase::OnGiftAirburstBomb)
        .Method("InitSuperLayzerSkill", &PlayerSkillCtrlBase::InitSuperLayzerSkill)
        .Method("InitDarkHole", &PlayerSkillCtrlBase::InitDarkHole)
        .Method("OnGiftRecower", &PlayerSkillCtrlBase::OnGiftRecower)
        .Method("OnWuDiBtnClick", &PlayerSkillCtrlBase::OnWuDiBtnClick)
        .Method("OnLayZerClick", &PlayerSkillCtrlBase::OnLayZerClick)
        .Method("OnFitGroundClick", &PlayerSkillCtrlBase::OnFitGroundClick)
        .Method("GiftSuperPowerExcit", &PlayerSkillCtrlBase::GiftSuperPowerExcit)
        .Method("ThrowYuanQiDan", &PlayerSkillCtrlBase::ThrowYuanQiDan)
        .Method("OnFitGroundStart", &PlayerSkillCtrlBase::OnFitGroundStart)
        .Method("OnFitGroundExcit", &PlayerSkillCtrlBase::OnFitGroundExcit);
}
