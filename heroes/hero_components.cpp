#include "heroes/hero_components.h"

#include "heroes/anim_ctrl.h"
#include "heroes/hero_spawn.h"
#include "heroes/hold_game_object.h"
#include "heroes/hulk_event_ctrl.h"
#include "heroes/hulk_move.h"
#include "heroes/lazer_beam.h"
#include "heroes/magic_fit.h"
#include "heroes/player_event.h"
#include "heroes/player_mesh_ctrl.h"
#include "heroes/player_move.h"
#include "heroes/player_move_ctrl.h"
#include "heroes/player_skill_ctrl_base.h"
#include "heroes/projectile_mover_player.h"
#include "heroes/random_appearance.h"
#include "heroes/thrown_thing.h"

void RegisterHeroComponents(engine::Registry& registry) {
    registry.Register<HulkAnimCtrl>();
    registry.Register<IRONAnimCtrl>();
    registry.Register<SprieAnimCtrl>();
    registry.Register<PlayerEvent>();
    registry.Register<BaseMonoManager::Player::PlayerEvent>();
    registry.Register<ChangeSkin>();
    registry.Register<ChangeMaterial>();
    registry.Register<PlayerMoveCtrl>();
    registry.Register<PlayerMove>();
    registry.Register<HeroSpawn>();
    // The energy ball, the skills' damage volume and beam, and the model that leaves the
    // physics.
    registry.Register<ProjectileMoverPlayer>();
    registry.Register<MagicFit>();
    registry.Register<LazerBeam>();
    registry.Register<PlayerMeshCtrl>();
    // The brute's fights: the HUD-driven form with its skill controller's relays, and the
    // modular form with its grab sensor.
    registry.Register<HulkMove>();
    registry.Register<PlayerSkillCtrlBase>();
    registry.Register<HulkEventCtrl>();
    registry.Register<HoldGameObject>();
    // What the brute throws passes through him.
    registry.Register<ThrownThing>();
}
