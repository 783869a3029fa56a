/*
 * Binds two child objects by name and, in siege mode, switches them off at Start, skipping one
 * that is null; other modes leave both as they are.
 */
#include "modes/traffic/ai_born_center.h"

#include "core/game_manager.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/type_builder.h"

void AiBornCenter::Describe(engine::TypeBuilder<AiBornCenter>& t) {
    t.Child("Traffic_NPC", &AiBornCenter::npc_, "Traffic_NPC")
        .Child("Traffic_Car", &AiBornCenter::cars_, "Traffic_Car");
}

void AiBornCenter::Start() {
    if (BaseMonoManager::GameManager::Instance()->GameMode != GameType::SIEGE_GAME) return;
    if (npc_) npc_->SetActive(false);
    if (cars_) cars_->SetActive(false);
}
