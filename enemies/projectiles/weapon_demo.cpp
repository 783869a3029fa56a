/*
 * Works a projectileActor on a timer. The first action comes after startDelay and later ones after
 * each period, with clock_ and started_ carrying the state between frames. While the weapon handle
 * is empty, the clock stands still.
 */
#include "enemies/projectiles/weapon_demo.h"

#include "enemies/projectiles/projectile_actor.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/type_builder.h"

void DescribeEnum(engine::EnumBuilder<WeaponDemo::Mode>& e) {
    e.Name("WeaponDemo.Mode")
        .Value("Hold", WeaponDemo::Mode::Hold)
        .Value("Single", WeaponDemo::Mode::Single)
        .Value("Salvo", WeaponDemo::Mode::Salvo);
}

void WeaponDemo::Describe(engine::TypeBuilder<WeaponDemo>& t) {
    t.Name("WeaponDemo");
    t.Field("weapon", &WeaponDemo::weapon)
        .Required()
        .Field("target", &WeaponDemo::target)
        .Field("mode", &WeaponDemo::mode)
        .Field("period", &WeaponDemo::period)
        .Range(0.05, 3600)
        .Field("startDelay", &WeaponDemo::startDelay)
        .Range(0, 3600)
        .Field("bombType", &WeaponDemo::bombType);
}

void WeaponDemo::Update() {
    projectileActor* gun = weapon.Get();
    if (!gun) return;
    clock_ += engine::Time::DeltaTime();
    // The clock restarts from zero, dropping any overshoot: with a period of 1 s and frames of 0.3
    // s, shots come every 1.2 s.
    if (clock_ < (started_ ? period : startDelay)) return;
    clock_ = 0.0f;
    const bool first = !started_;
    started_ = true;
    // Chosen before the switch below so that the very first round already uses this kind.
    if (first && bombType >= 0) gun->SetFitType(bombType);
    switch (mode) {
        case Mode::Hold:
            // Pressed once and not released here; later periods do nothing in this mode.
            if (first) gun->FireStart();
            break;
        case Mode::Single:
            gun->Fire();
            break;
        case Mode::Salvo:
            if (engine::SceneObject* aim = target.Get()) {
                gun->FireFeiDanStart(aim, nullptr);
            } else {
                const engine::Transform& muzzle = gun->Transform();
                gun->FireFeiDanStart(muzzle.Position() + muzzle.Forward() * 30.0f, nullptr);
            }
            break;
    }
}
