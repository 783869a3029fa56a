/*
 * Passes the heroes' parameter writes on to the animator beside the driver and registers the three
 * driver types with the engine. The type of the value picks the SetAnim overload, and a call
 * without a value fires a trigger.
 */
#include "heroes/anim_ctrl.h"

#include "core/audio_manager.h"

// Without an animator the write is dropped silently.
void BaseAnimCtrl::SetAnim(std::string_view name, int value) {
    if (engine::Animator* a = animator.Get()) a->SetInteger(name, value);
}

void BaseAnimCtrl::SetAnim(std::string_view name, float value) {
    if (engine::Animator* a = animator.Get()) a->SetFloat(name, value);
}

void BaseAnimCtrl::SetAnim(std::string_view name, bool value) {
    if (engine::Animator* a = animator.Get()) a->SetBool(name, value);
}

void BaseAnimCtrl::SetAnim(std::string_view name) {
    if (engine::Animator* a = animator.Get()) a->SetTrigger(name);
}

void BaseAnimCtrl::SetLayerWeight(int layer, float weight) {
    if (engine::Animator* a = animator.Get()) a->SetLayerWeight(layer, weight);
}

void HulkAnimCtrl::FoorAudio() {
    BaseMonoManager::AudioManager::Instance()->AudioPlayerEffect(SoundType::移动脚步);
}

void HulkAnimCtrl::Describe(engine::TypeBuilder<HulkAnimCtrl>& t) {
    t.Name("HulkAnimCtrl");
    DescribeDriver(t);
    // Registered by name, so that the walk clip can call it at a footfall.
    t.Method("FoorAudio", &HulkAnimCtrl::FoorAudio);
}

void IRONAnimCtrl::Describe(engine::TypeBuilder<IRONAnimCtrl>& t) {
    t.Name("IRONAnimCtrl");
    DescribeDriver(t);
}

void SprieAnimCtrl::Describe(engine::TypeBuilder<SprieAnimCtrl>& t) {
    t.Name("SprieAnimCtrl");
    DescribeDriver(t);
}
