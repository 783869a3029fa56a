/*
 * Gives the vehicle base its tank behaviour: a turret that turns and fires on a timer, and parts
 * that fly off when it is wrecked. Awake turns child paths into handles, RegisterWith hooks the
 * tank to its mover, and FitPlayer starts Shot when none is running. Damage goes through the
 * inherited BeAttack, which calls OnWrecked once HP is used up; isTerminates, set by
 * BeAttackTerminates, decides there which parts stay.
 */
#include "enemies/tank_enemy_ctrl.h"

#include <cmath>

#include "core/audio_manager.h"
#include "core/game_manager.h"
#include "core/pos_swich.h"
#include "enemies/artical_tag.h"
#include "enemies/ground_pos_move.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace {

using BaseMonoManager::AudioManager;
using BaseMonoManager::GameManager;
constexpr int kShotDamage = 5;
constexpr int kTerminateDamage = 10000;
constexpr int kWreckExp = 2;
constexpr float kReloadSeconds = 3.0f;
constexpr float kPartSeconds = 5.0f;
constexpr const char* kMuzzleFlash = "SA_Veh_Tank_Barrel/FX_CannonShot_01 (2)";
constexpr const char* kHeroImpact = "FX_GroundCrack_Blast_01";

// A flying part needs a solid box: one of the size of its trigger box if it has one, so that a
// part that was only a grab volume lands on the ground instead of falling through it.
void GiveSolidBox(engine::SceneObject& part) {
    const engine::BoxCollider* trigger = nullptr;
    for (size_t i = 0; i < part.ComponentCount(); ++i) {
        auto* collider = dynamic_cast<engine::Collider*>(part.ComponentAt(i));
        if (!collider) continue;
        // One solid collider is enough, wherever it stands in the list, so nothing is added before
        // the whole list has been looked at.
        if (!collider->isTrigger) return;
        // The first trigger that is a box supplies the size. With only other trigger shapes this
        // stays null and the new box keeps its default size.
        if (!trigger) trigger = dynamic_cast<engine::BoxCollider*>(collider);
    }
    auto* box = part.AddComponent<engine::BoxCollider>();
    if (trigger) {
        box->center = trigger->center;
        box->size = trigger->size;
    }
}

}  // namespace

void TankEnemyCtrl::Describe(engine::TypeBuilder<TankEnemyCtrl>& t) {
    t.Name("TankEnemyCtrl").Base<VehicleEnemyCtrl>();
    t.Field("horPaoKou", &TankEnemyCtrl::horPaoKou)
        .Field("horPaoKouPath", &TankEnemyCtrl::horPaoKouPath)
        .Field("isTerminates", &TankEnemyCtrl::isTerminates)
        .Field("ex", &TankEnemyCtrl::ex)
        .Field("exPaths", &TankEnemyCtrl::exPaths)
        .Field("horzontalRotateTime", &TankEnemyCtrl::horzontalRotateTime)
        .Range(0, 3600);
    t.Method("FitPlayer", &TankEnemyCtrl::FitPlayer)
        .Method("BeAttackTerminates", &TankEnemyCtrl::BeAttackTerminates);
}

void TankEnemyCtrl::Awake() {
    Resolve(horPaoKou, horPaoKouPath, "horPaoKouPath");
    // Parts found by path are appended to those already set in ex; a path that does not resolve is
    // left out.
    for (const std::string& path : exPaths) {
        engine::Handle<engine::SceneObject> part;
        if (Resolve(part, path, "exPaths")) ex.push_back(part);
    }
}

void TankEnemyCtrl::RegisterWith(GroundPosMove& mover) {
    mover.SetTankDefacult(this);
}

void TankEnemyCtrl::FitPlayer(float) {
    // isFitPlayer stays true through the reload, so calls made meanwhile start nothing.
    if (InBand(HeroDistance()) && !isFitPlayer) shot_ = StartRoutine(Shot());
}

void TankEnemyCtrl::Restart(engine::SceneObject* parent, const char* path) {
    // A missing parent or child just means no effect; the shot goes on.
    engine::Transform* found = parent ? parent->Transform().Find(path) : nullptr;
    if (!found) return;
    found->Object().SetActive(false);
    found->Object().SetActive(true);
}

// With fitFrequency 2 and a turret time of 1, the cannon fires 3 s after the start and the next
// shot can begin at 6 s. The band is tested only before the start, so a hero who leaves it is
// still hit.
engine::Routine TankEnemyCtrl::Shot() {
    isFitPlayer = true;
    co_await engine::Wait(fitFrequency);
    Tools::PosSwich::RotationAt(horPaoKou.Get(), ChasedHero(), horzontalRotateTime);
    // Waits as long as the turn was given, so the turret has had its full turning time before the
    // cannon fires.
    co_await engine::Wait(horzontalRotateTime);
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->AudioPlayerEffect(SoundType::坦克开炮, 2);
    }
    Restart(horPaoKou.Get(), kMuzzleFlash);
    Restart(GameManager::Instance()->Player(), kHeroImpact);
    GameManager::Instance()->HPChange(kShotDamage);
    // The table's damage range is only reported: a cannon shot always takes the same.
    const float rolled = engine::Random::Range(fitDamageArea.x, fitDamageArea.y);
    engine::Log::Info("坦克对玩家发动一次攻击,攻击伤害为{}", std::lround(rolled));
    co_await engine::Wait(kReloadSeconds);
    isFitPlayer = false;
}

void TankEnemyCtrl::BeAttackTerminates() {
    // Must be set before BeAttack, which runs OnWrecked before it returns, and OnWrecked reads
    // this flag.
    isTerminates = true;
    BeAttack(kTerminateDamage);
}

// Runs from ShowDamage, before Die moves the remaining children to the wreck, so parts detached
// here are not carried along with it.
void TankEnemyCtrl::OnWrecked() {
    if (auto* body = GetComponent<engine::Rigidbody>()) {
        // A body that was moved by code is handed to physics so that the hull can fall.
        body->isKinematic = false;
        body->useGravity = true;
    } else {
        Object().AddComponent<engine::Rigidbody>();
    }
    engine::World& world = GetWorld();
    for (const auto& handle : ex) {
        engine::SceneObject* part = handle.Get();
        if (!part) continue;
        GiveSolidBox(*part);
        if (!part->GetComponent<engine::Rigidbody>()) part->AddComponent<engine::Rigidbody>();
        // A part already taken off the tank (the barrel in the brute's hand) stays where it is.
        if (part->Transform().IsChildOf(Transform())) part->Transform().SetParent(nullptr, true);
        // When the barrel was torn off, parts with an ArticalTag stay in the world; the others go
        // after 5 s. In an ordinary explosion all of them go.
        const bool kept = isTerminates && part->GetComponent<ArticalTag>();
        if (!kept) world.Destroy(part, kPartSeconds);
    }
    // Paid on top of what PayDeath gives when Die runs afterwards.
    GameManager::Instance()->ExpChange(kWreckExp);
}
