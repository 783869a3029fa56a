/*
 * Hands the projectile component types to the engine registry, from the weapon emitter and the
 * rocket to the timed removers and the demo driver. Nothing is created here; a new component of
 * this group needs its own Register line and its include.
 */
#include "enemies/projectiles/projectiles_components.h"

#include "enemies/projectiles/bullect_icon.h"
#include "enemies/projectiles/bullect_spider.h"
#include "enemies/projectiles/exploding_projectile.h"
#include "enemies/projectiles/is_bullect.h"
#include "enemies/projectiles/projectile_actor.h"
#include "enemies/projectiles/rocket_moce.h"
#include "enemies/projectiles/timed_destroy.h"
#include "enemies/projectiles/weapon_demo.h"

void RegisterProjectileComponents(engine::Registry& registry) {
    registry.Register<projectileActor>();
    registry.Register<ExplodingProjectile>();
    registry.Register<RocketMoce>();
    registry.Register<ISBullect>();
    registry.Register<BullectIcon>();
    registry.Register<BullectIcon_PuTong>();
    registry.Register<BullectSpider>();
    registry.Register<Bullet>();
    registry.Register<SelfDestruct>();
    registry.Register<WeaponDemo>();
}
