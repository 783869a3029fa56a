/*
 * Fires the rounds of the weapon kind chosen by bombType, singly, in rapid fire or as a guided
 * missile salvo. FireStart shoots at once and sets firing, on which Update repeats the shot until
 * FireEnd. Fire plays the effects, launches the main round and adds the pellets. Salvos take
 * another path: both FireFeiDanStart forms pack the aim into a SalvoAim and start FeiDan, which
 * throws the missiles up and gives each its own Guide routine to send it on to the goal.
 */
#include "enemies/projectiles/projectile_actor.h"

#include "core/audio_manager.h"
#include "core/game_manager.h"
#include "enemies/projectiles/exploding_projectile.h"
#include "enemies/projectiles/projectile_fx.h"
#include "platform/anim/animator.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/type_builder.h"
#include "platform/physics/rigidbody.h"

using BaseMonoManager::GameManager;

namespace {

bool GamePaused() {
    // Without a game manager the game counts as running.
    GameManager* manager = GameManager::Instance();
    return manager && manager->GamePause();
}

}  // namespace

void projectileActor::projectile::Describe(engine::TypeBuilder<projectile>& t) {
    t.Name("projectileActor.projectile");
    t.Field("name", &projectile::name)
        .Field("bombPrefab", &projectile::bombPrefab)
        .Field("muzzleflare", &projectile::muzzleflare)
        .Field("min", &projectile::min)
        .Field("max", &projectile::max)
        .Field("rapidFire", &projectile::rapidFire)
        .Field("rapidFireCooldown", &projectile::rapidFireCooldown)
        .Range(0, 3600)
        .Field("shotgunBehavior", &projectile::shotgunBehavior)
        .Field("shotgunPellets", &projectile::shotgunPellets)
        .Range(0, 64)
        .Field("shellPrefab", &projectile::shellPrefab)
        .Field("hasShells", &projectile::hasShells);
}

void projectileActor::Describe(engine::TypeBuilder<projectileActor>& t) {
    t.Name("projectileActor");
    t.Field("spawnLocator", &projectileActor::spawnLocator)
        .Field("spawnLocatorMuzzleFlare", &projectileActor::spawnLocatorMuzzleFlare)
        .Field("shellLocator", &projectileActor::shellLocator)
        .Field("recoilAnimator", &projectileActor::recoilAnimator)
        .Field("shotgunLocator", &projectileActor::shotgunLocator)
        .Field("bombList", &projectileActor::bombList)
        .Field("bombType", &projectileActor::bombType)
        .Field("rapidFireDelay", &projectileActor::rapidFireDelay)
        .Range(0, 3600)
        .Field("CameraShake", &projectileActor::CameraShake)
        .Field("CameraShakeCaller", &projectileActor::CameraShakeCaller)
        .Field("firing", &projectileActor::firing)
        .Field("swarmMissileLauncher", &projectileActor::swarmMissileLauncher)
        .Field("Torque", &projectileActor::Torque)
        .Field("Tor_min", &projectileActor::Tor_min)
        .Field("Tor_max", &projectileActor::Tor_max)
        .Field("isPlayer", &projectileActor::isPlayer)
        .Field("fitPower", &projectileActor::fitPower)
        .Field("FeiDanCount", &projectileActor::FeiDanCount)
        .Range(0, 100);
    t.Method("FireStart", &projectileActor::FireStart)
        .Method("FireEnd", &projectileActor::FireEnd)
        .Method("Fire", &projectileActor::Fire)
        .Method("SetFitType", &projectileActor::SetFitType)
        .Method("Switch", &projectileActor::Switch);
}

void projectileActor::Start() {
    if (swarmMissileLauncher) burstCount_ = 5;
}

void projectileActor::Update() {
    const projectile* kind = Current();
    if (!firing || !kind) return;
    // Only kinds with rapidFire repeat; others give one shot per FireStart. With a cooldown of 0.2
    // and a delay of 0.1, the next shot comes in the first frame that finds the timer above 0.3.
    if (kind->rapidFire && firingTimer_ > kind->rapidFireCooldown + rapidFireDelay) {
        Fire();
        firingTimer_ = 0.0f;
    }
    firingTimer_ += engine::Time::DeltaTime();
}

void projectileActor::FireStart() {
    firing = true;
    Fire();
}

void projectileActor::FireEnd() {
    firing = false;
    // Reset so that the next FireStart waits a full cooldown after its own first shot.
    firingTimer_ = 0.0f;
}

const projectileActor::projectile* projectileActor::Current() const {
    // bombType is also a plain field that can hold a bad index, so it is checked on each use. The
    // result points into bombList and must not be kept across a change of that list.
    if (bombType < 0 || bombType >= static_cast<int>(bombList.size())) return nullptr;
    return &bombList[static_cast<size_t>(bombType)];
}

void projectileActor::SetFitType(int value) {
    // Rejects a bad index and keeps the present kind, where Switch wraps round.
    if (value < 0 || value >= static_cast<int>(bombList.size())) {
        engine::Log::Warn("projectileActor on \"{}\": there is no weapon kind {} (it has {})",
                          engine::ObjectPath(Object()), value, bombList.size());
        return;
    }
    bombType = value;
}

void projectileActor::Switch(int value) {
    const int last = static_cast<int>(bombList.size()) - 1;
    bombType += value;
    // Wraps to the other end whatever the step: with three kinds, 2 + 1 gives 0 and 0 - 1 gives 2.
    // For an empty list last is -1, and the two checks leave bombType at 0.
    if (bombType < 0) bombType = last < 0 ? 0 : last;
    if (bombType > last) bombType = 0;
}

int projectileActor::SpreadIndex(int k, int count) {
    // Numbers the missiles in steps of one: four missiles get -1, 0, 1, 2 and five get 0 to 4.
    // FeiDan turns the number into a sideways push.
    return k + 1 - count / 2 - (count % 2 == 0 ? 1 : 0);
}

engine::Transform& projectileActor::Locator(const ObjectRef& locator) const {
    engine::SceneObject* object = locator.Get();
    // An unset or destroyed locator falls back to the actor's own transform.
    return object ? object->Transform() : Transform();
}

void projectileActor::ReportNoKind() {
    Projectiles::ReportMissing(
        *this, fmt::format("weapon kind {} is not among its {} kinds", bombType, bombList.size()));
}

void projectileActor::ShotEffects(const projectile& kind, const glm::quat& flareRotation) {
    engine::Transform& flare = Locator(spawnLocatorMuzzleFlare);
    // While the game runs the flare is parented to the actor and moves with it; during a pause it
    // gets no parent.
    engine::Transform* flareParent = GamePaused() ? nullptr : &Transform();
    Projectiles::Spawn(kind.muzzleflare, flare.Position(), flareRotation, flareParent);
    if (kind.hasShells) {
        engine::Transform& shell = Locator(shellLocator);
        Projectiles::Spawn(kind.shellPrefab, shell.Position(), shell.Rotation());
    }
    if (engine::Animator* recoil = recoilAnimator.Get()) recoil->SetTrigger("recoil_trigger");
}

engine::SceneObject* projectileActor::Launch(const projectile& kind, engine::Transform& at,
                                             float scale) {
    engine::SceneObject* round = Projectiles::Spawn(kind.bombPrefab, at.Position(), at.Rotation());
    if (!round) {
        if (kind.bombPrefab.Empty()) ReportNoKind();
        return nullptr;
    }
    auto* body = round->GetComponent<engine::Rigidbody>();
    if (!body) {
        Projectiles::ReportMissing(*this, fmt::format("the round \"{}\" of kind \"{}\" has no "
                                                      "Rigidbody to push",
                                                      kind.bombPrefab.Name(), kind.name));
        return round;
    }
    // The strength is drawn anew for each round and then scaled: min 100 and max 200 at Fire's
    // scale of 3 give 300 to 600.
    body->AddForce(at.Forward() * engine::Random::Range(kind.min, kind.max) * scale);
    return round;
}

void projectileActor::FirePellets(const projectile& kind) {
    if (!kind.shotgunBehavior) return;
    // Each pellet needs its own locator, so the smaller number wins: 8 pellets with 5 locators
    // make 5.
    const size_t pellets =
        std::min(shotgunLocator.size(), static_cast<size_t>(kind.shotgunPellets));
    for (size_t i = 0; i < pellets; ++i) {
        if (engine::SceneObject* locator = shotgunLocator[i].Get()) {
            Launch(kind, locator->Transform(), 1.0f);
        }
    }
}

void projectileActor::Fire() {
    const projectile* kind = Current();
    if (!kind) {
        ReportNoKind();
        return;
    }
    BaseMonoManager::AudioManager::Instance()->AudioPlayerEffect(SoundType::飞机开炮);
    ShotEffects(*kind, Locator(spawnLocatorMuzzleFlare).Rotation());
    if (engine::SceneObject* round = Launch(*kind, Locator(spawnLocator), 3.0f)) {
        if (auto* exploding = round->GetComponent<ExplodingProjectile>()) {
            // The round reads these in its own sweep, to spare the hero and to size its damage.
            exploding->isPlayer = isPlayer;
            exploding->fitPower = fitPower;
        }
    }
    FirePellets(*kind);
}

void projectileActor::FireFeiDanStart(engine::SceneObject* target, std::function<void()> actionCo) {
    SalvoAim aim;
    aim.target = target;
    // Set even for a null target, so that Guide gives up instead of flying to a point that was not
    // set.
    aim.hasTarget = true;
    if (target) {
        aim.point = target->Transform().Position();
    } else {
        engine::Log::Warn(
            "projectileActor on \"{}\": a missile salvo fired at no target only "
            "rises and stops",
            engine::ObjectPath(Object()));
    }
    StartRoutine(FeiDan(std::move(aim), std::move(actionCo)));
}

void projectileActor::FireFeiDanStart(const glm::vec3& position, std::function<void()> actionCo) {
    SalvoAim aim;
    aim.point = position;
    StartRoutine(FeiDan(std::move(aim), std::move(actionCo)));
}

engine::Routine projectileActor::FeiDan(SalvoAim aim, std::function<void()> actionCo) {
    const projectile* kind = Current();
    if (!kind) {
        ReportNoKind();
    } else {
        const bool paused = GamePaused();
        GameManager* manager = GameManager::Instance();
        engine::SceneObject* hero = manager ? manager->Player() : nullptr;
        const glm::vec3 heroRight = hero ? hero->Transform().Right() : Transform().Right();
        const int count = FeiDanCount;
        for (int k = 1; k <= count; ++k) {
            if (CameraShake) {
                if (engine::SceneObject* shaker = CameraShakeCaller.Get()) {
                    shaker->SendMessage("ShakeCamera");
                }
            }
            ShotEffects(*kind, Transform().Rotation());
            engine::SceneObject* missile =
                Projectiles::Spawn(kind->bombPrefab, Locator(spawnLocator).Position(),
                                   Locator(spawnLocator).Rotation());
            auto* body = missile ? missile->GetComponent<engine::Rigidbody>() : nullptr;
            if (!body) {
                if (missile || kind->bombPrefab.Empty()) {
                    Projectiles::ReportMissing(*this, "its salvo missile has no Rigidbody");
                }
                continue;
            }
            const float d = static_cast<float>(SpreadIndex(k, count));
            // Upward plus a sideways share: for d = 2 a running game adds 4000 against the hero's
            // right, a paused one 2000 along -x.
            const glm::vec3 push = paused
                                       ? glm::vec3(0, 1000, 0) + d * 1000.0f * glm::vec3(-1, 0, 0)
                                       : glm::vec3(0, 3000, 0) - d * 2000.0f * heroRight;
            body->AddForce(push);
            StartRoutine(Guide(body, aim));
        }
    }
    // Also reached without a valid kind or a single missile, so the caller's callback comes in
    // those cases too.
    co_await engine::Wait(0.3f);
    if (actionCo) actionCo();
}

engine::Routine projectileActor::Guide(engine::Handle<engine::Rigidbody> missile, SalvoAim aim) {
    co_await engine::Wait(0.2f);
    // The missile may be destroyed during either wait, so the handle is checked again after each.
    if (!missile) co_return;
    // Stops the rise, so that the launch speed does not bend the course to the goal.
    missile->SetVelocity(glm::vec3(0.0f));
    co_await engine::Wait(0.1f);
    engine::Rigidbody* body = missile.Get();
    if (!body) co_return;
    // A salvo aimed at an object that is gone has nowhere to turn.
    engine::SceneObject* target = aim.target.Get();
    if (aim.hasTarget && !target) co_return;
    const glm::vec3 goal = target ? target->Transform().Position() : aim.point;
    // The impulse is the whole vector to the goal and so grows with distance: a goal 20 units away
    // gives an impulse of 20.
    body->AddForce(goal - body->Position(), engine::ForceMode::Impulse);
    // Runs once for each missile that gets this far, with the kind chosen at this moment, which
    // may differ from the one the salvo began with.
    if (const projectile* kind = Current()) FirePellets(*kind);
    if (Torque) {
        body->AddTorque(Locator(spawnLocator).Up() * engine::Random::Range(Tor_min, Tor_max));
    }
    co_await engine::Wait(0.3f);
}
