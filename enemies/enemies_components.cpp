/*
 * Hands the component types of the enemies to the engine's registry, one Register call per type.
 * The projectile types are left to their own function, which is called from here with the same
 * registry. A new component in this folder needs both its header above and a Register line below,
 * since the template call works on the complete type.
 */
#include "enemies/enemies_components.h"

#include "enemies/air_move.h"
#include "enemies/artical_tag.h"
#include "enemies/born_enemy_group.h"
#include "enemies/born_enemy_system.h"
#include "enemies/building_broken.h"
#include "enemies/building_ctrl.h"
#include "enemies/building_smash.h"
#include "enemies/effect_ctrl.h"
#include "enemies/effect_thing.h"
#include "enemies/face_camera.h"
#include "enemies/ground_pos_move.h"
#include "enemies/jipu_car_enemy_ctrl.h"
#include "enemies/projectiles/projectiles_components.h"
#include "enemies/prop_money.h"
#include "enemies/prop_paretical_money.h"
#include "enemies/road_point.h"
#include "enemies/sliode_enemy_ctrl.h"
#include "enemies/soldier_enemy_anim_ctrl.h"
#include "enemies/tank_enemy_ctrl.h"
#include "enemies/traffic_system_4.h"
#include "enemies/weapon_mount.h"
#include "platform/engine/registry.h"

void RegisterEnemiesComponents(engine::Registry& registry) {
    registry.Register<ArticalTag>();
    registry.Register<RoadPoint>();
    registry.Register<TrafficSystem_4>();
    // RegisterEnemiesTraceFields looks this type up in the world to count live enemies.
    registry.Register<BornEnemySystem>();
    registry.Register<BornEnemyGroup>();

    // Ground enemies.
    registry.Register<GroundPosMove>();
    // This controller reaches GroundPosMove through SetSoldierDefacult, which takes it together
    // with a SoldierEnemyAnimCtrl.
    registry.Register<SliodeEnemyCtrl>();
    registry.Register<SoldierEnemyAnimCtrl>();
    registry.Register<WeaponMount>();
    registry.Register<FaceCamera>();

    // Weapons and projectiles.
    RegisterProjectileComponents(registry);

    // Destructibles and pick-ups.
    registry.Register<BuildingCtrl>();
    registry.Register<BuildingBroken>();
    registry.Register<BuildingSmash>();
    // EffectCtrl acts on what it hits by tag and message name, so it depends on no other type in
    // this list.
    registry.Register<EffectCtrl>();
    registry.Register<EffectThing>();
    registry.Register<Prop_Money>();
    registry.Register<Prop_PareticalMoney>();

    // Enemy vehicles.
    registry.Register<JiPuCarEnemyCtrl>();
    registry.Register<TankEnemyCtrl>();

    // Air enemies.
    registry.Register<AirMove>();
}
