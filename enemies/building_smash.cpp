/*
 * Turns each BeAttack into one BuildingCtrl hit, whatever its damage argument, and does nothing
 * when ctrl_ is null.
 */
#include "enemies/building_smash.h"

#include "enemies/building_ctrl.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/type_builder.h"

void BuildingSmash::BeAttack(int /*damage*/) {
    if (ctrl_) ctrl_->Broken();
}

void BuildingSmash::Describe(engine::TypeBuilder<BuildingSmash>& t) {
    t.Sibling(&BuildingSmash::ctrl_);
    t.Method("BeAttack", &BuildingSmash::BeAttack);
}
