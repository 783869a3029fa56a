#include "heroes/player_skill_ctrl_base.h"

#include "core/audio_manager.h"
#include "heroes/hulk_move.h"

void PlayerSkillCtrlBase::MoveAudio() {
    BaseMonoManager::AudioManager::Instance()->AudioPlayerEffect(SoundType::移动脚步);
}

void PlayerSkillCtrlBase::OnAnimStart(int index) {
    if (HulkMove* hulk = hulkCtrl.Get(); hulk && index == 0) hulk->OnHulkAnimStart(index);
}

void PlayerSkillCtrlBase::OnAnimCallBack(int index) {
    if (HulkMove* hulk = hulkCtrl.Get()) hulk->OnHulkAnimCallBack(index);
}

void PlayerSkillCtrlBase::OnAnimEnd(int index) {
    if (HulkMove* hulk = hulkCtrl.Get()) hulk->OnHulkAnimEnd(index);
}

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
    t.InParent(&PlayerSkillCtrlBase::hulkCtrl).Optional();
    t.Method("MoveAudio", &PlayerSkillCtrlBase::MoveAudio)
        .Method("OnAnimStart", &PlayerSkillCtrlBase::OnAnimStart)
        .Method("OnAnimCallBack", &PlayerSkillCtrlBase::OnAnimCallBack)
        .Method("OnAnimEnd", &PlayerSkillCtrlBase::OnAnimEnd)
        .Method("GetThing", &PlayerSkillCtrlBase::GetThing)
        .Method("GetThingEnd", &PlayerSkillCtrlBase::GetThingEnd)
        .Method("ThrowThing", &PlayerSkillCtrlBase::ThrowThing)
        .Method("ThrowThingEnd", &PlayerSkillCtrlBase::ThrowThingEnd);
}
