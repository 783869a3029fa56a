/*
 * Puts the hero picked in RunConfig into the scene at this object's own position and rotation.
 * Awake maps the kind to one of five templates, falls back to the brute when that one is empty,
 * then hands the scene's joystick to the new hero's PlayerMove.
 */
#include "heroes/hero_spawn.h"

#include "core/run_config.hpp"
#include "heroes/player_move.h"
#include "platform/engine/log.h"
#include "platform/ui/joystick.h"

void HeroSpawn::Awake() {
    const HeroKind kind = RunConfig::Get().hero;
    const engine::TemplateRef* chosen = nullptr;
    switch (kind) {
        case HeroKind::Brute:
            chosen = &brute;
            break;
        case HeroKind::ModularBrute:
            chosen = &bruteModular;
            break;
        case HeroKind::Flying:
            chosen = &flying;
            break;
        case HeroKind::Web:
            chosen = &web;
            break;
        case HeroKind::Mech:
            chosen = &mech;
            break;
    }
    if (chosen->Empty()) {
        engine::Log::Warn("{}: this scene has no {} hero; the brute comes instead", Object().Name(),
                          HeroKindName(kind));
        chosen = &brute;
    }
    hero_ = GetWorld().Instantiate(*chosen, Transform().Position(), Transform().Rotation());
    // A template cannot point at the scene's joystick; the hero subscribes when it starts.
    if (engine::SceneObject* hero = hero_.Get()) {
        // A joystick the hero already has is kept, and a hero without PlayerMove is left alone.
        if (auto* move = hero->GetComponent<PlayerMove>(); move && !move->joystick) {
            move->joystick = joystick;
        }
    }
}

void HeroSpawn::Describe(engine::TypeBuilder<HeroSpawn>& t) {
    t.Name("HeroSpawn");
    // Only the brute is required, since Awake falls back on it when another template is left
    // empty.
    t.Field("brute", &HeroSpawn::brute)
        .Required()
        .Field("bruteModular", &HeroSpawn::bruteModular)
        .Field("flying", &HeroSpawn::flying)
        .Field("web", &HeroSpawn::web)
        .Field("mech", &HeroSpawn::mech)
        .Field("joystick", &HeroSpawn::joystick);
}
