/*
 * Schedules the removal of the owning object once, in Start, so no per-frame countdown is needed
 * and later changes to selfdestruct_in have no effect.
 */
#include "enemies/projectiles/timed_destroy.h"

#include "platform/engine/type_builder.h"
#include "platform/engine/world.h"

void Bullet::Start() {
    GetWorld().Destroy(&Object(), kLifetime);
}

void Bullet::Describe(engine::TypeBuilder<Bullet>& t) {
    t.Name("Bullet");
}

void SelfDestruct::Start() {
    if (selfdestruct_in != 0.0f) GetWorld().Destroy(&Object(), selfdestruct_in);
}

void SelfDestruct::Describe(engine::TypeBuilder<SelfDestruct>& t) {
    t.Name("SelfDestruct");
    t.Field("selfdestruct_in", &SelfDestruct::selfdestruct_in).Range(0, 3600);
}
