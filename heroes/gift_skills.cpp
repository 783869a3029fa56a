// The eight gift skills and the landing smash of PlayerSkillCtrlBase.
#include <cmath>
#include <vector>

#include <fmt/format.h>

#include "core/audio_manager.h"
#include "core/game_manager.h"
#include "enemies/air_move.h"
#include "heroes/hulk_move.h"
#include "heroes/lazer_beam.h"
#include "heroes/player_move.h"
#include "heroes/player_skill_ctrl_base.h"
#include "heroes/projectile_mover_player.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/time.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/components/camera.h"
#include "platform/tween/tween.h"

namespace {

using BaseMonoManager::AudioManager;
using BaseMonoManager::GameManager;
using Kind = SkillTargets::Kind;

// These times shape one throw: the timed launch comes 1 s after the use and attacks unlock 1 s
// after a launch, so about 2 s after the use at the latest.
constexpr float kBallAimDistance = 10.0f;
constexpr float kBallLaunchDelay = 1.0f;
constexpr float kBallUnlockDelay = 1.0f;
constexpr float kBallForce = 1000.0f;
constexpr float kBallLifetime = 10.0f;
constexpr float kBallChargeFrom = 0.1f;  // the ball grows from a spark in the hand

// After a warm-up of 0.4 s the beam lasts about 100 steps of 0.1 s, so the whole skill takes a
// little over 10 s.
constexpr float kLaserTime = 10.0f;
constexpr float kLaserWarmUp = 0.4f;
constexpr float kLaserStep = 0.1f;
constexpr float kLaserFreezeBelow = 9.9f + 1e-3f;  // one step in: the pose holds

constexpr float kHoleAhead = 10.0f;
constexpr float kHoleHeight = 6.0f;
constexpr float kHoleGather = 1.0f;
constexpr float kHoleHold = 3.0f;
constexpr float kHoleShrink = 1.0f;
// Each target gets a random pull time in this range, so they do not arrive together; those that
// take longer than the hold of 3 s are still on their way when the damage comes.
constexpr float kPullMin = 3.0f;
constexpr float kPullMax = 5.0f;
constexpr float kSkillReach = 50.0f;
constexpr int kHoleDamage = 1000;

// 50 steps of 0.1 s spread the healing over about 5 s.
constexpr int kHealSteps = 50;
constexpr float kHealStep = 0.1f;
constexpr float kEffectLifetime = 10.0f;
constexpr float kDashTime = 10.0f;
constexpr float kDashAnimSpeed = 2.0f;

// Ten damage every 0.05 s makes about 200 a second while a target is in reach.
constexpr float kHeadLaserStep = 0.05f;
constexpr int kHeadLaserDamage = 10;
constexpr glm::vec3 kHeadLaserAimUp{0.0f, 2.0f, 0.0f};
constexpr float kHeadLaserIdleAhead = 5.0f;

constexpr int kUpperLayer = 1;
constexpr float kSmashAhead = 1.0f;
constexpr float kSmashLifetime = 3.0f;
constexpr float kSmashSettle = 0.2f;

void Play(SoundType type) {
    AudioManager::Instance()->AudioPlayerEffect(type);
}

// The ball's flight parts: the body goes on before its colliders and off after them, so that
// each collider joins the body instead of standing alone.
void SetBallFlying(engine::SceneObject& ball, bool on) {
    auto* body = ball.GetComponent<engine::Rigidbody>();
    if (body && on) body->SetEnabled(true);
    if (auto* collider = ball.GetComponent<engine::SphereCollider>()) collider->SetEnabled(on);
    if (auto* mover = ball.GetComponent<ProjectileMoverPlayer>()) mover->SetEnabled(on);
    if (body && !on) body->SetEnabled(false);
}

// An object marked for destruction can still be reached through its pointer, so a null test alone
// would let it be launched, pulled or aimed.
bool Alive(engine::SceneObject* object) {
    return object && !object->IsDestroyPending();
}

// An agent left on would go on moving its object along its path, against the tween that pulls it.
void DisableAgent(engine::SceneObject& object) {
    if (auto* agent = object.GetComponent<engine::NavMeshAgent>()) agent->SetEnabled(false);
}

// What the hole swallows leaves the physics: its body would fight the pull, and a body
// shrunk to nothing with the hole breaks the simulation. Colliders go before the body.
void LeavePhysics(engine::SceneObject& object, std::vector<engine::Collider*>& colliders) {
    colliders.clear();
    object.GetComponentsInChildren(colliders);
    for (engine::Collider* c : colliders) c->SetEnabled(false);
    if (auto* body = object.GetComponent<engine::Rigidbody>()) body->SetEnabled(false);
}

}  // namespace

// --- super power ---

void PlayerSkillCtrlBase::OnGiftSuperPower() {
    const GiftSkillInfo* row = Row(GiftSkillType::超级强化);
    if (!row) return;
    AudioManager::Instance()->AudioPlayerEffect(SoundType::超级强化, 2);
    StopGun();
    GameManager::Instance()->wuDiTime = true;
    // A new use fills the time up again rather than adding to it.
    onGiftSuperPowerWait = onGiftSuperPower;
    if (engine::SceneObject* aura = row->skillObject.Get()) aura->SetActive(true);
    fitLV = 2;
    fitPowerTotal = fitPower;
    StartRoutine(SuperPowerCountdown());
}

engine::Routine PlayerSkillCtrlBase::SuperPowerCountdown() {
    // The count of running countdowns tells OnDisable whether there is an effect to undo. Two
    // countdowns drain the time twice as fast: 10 left last about 5 s.
    ++superPowerRuns_;
    // Every running countdown takes from the same remaining time.
    while (onGiftSuperPowerWait > 0) {
        co_await engine::Wait(1.0f);
        onGiftSuperPowerWait -= 1;
    }
    --superPowerRuns_;
    EndSuperPower();
}

// Reached from the countdown's end and from OnDisable, so it has to undo on its own what
// OnGiftSuperPower switched on: the aura, fitLV, fitPowerTotal and wuDiTime.
void PlayerSkillCtrlBase::EndSuperPower() {
    if (engine::SceneObject* aura = RowObject(GiftSkillType::超级强化)) aura->SetActive(false);
    fitLV = 0;
    fitPowerTotal = 0;
    GameManager::Instance()->wuDiTime = false;
}

// Frees the attacks and resets the skill number only; the aura, the added power and wuDiTime stay
// until the countdown ends.
void PlayerSkillCtrlBase::GiftSuperPowerExcit() {
    lockFit = false;
    SetGiftSkill(0);
}

// --- energy ball ---

void PlayerSkillCtrlBase::OnGiftAirburstBomb() {
    const GiftSkillInfo* row = Row(GiftSkillType::元气弹);
    if (!row) return;
    ballLaunched_ = false;
    // A ball still held is not replaced; such a use only starts another timed launch.
    if (!yuanQidan) {
        engine::Transform& hero = Hero();
        if (engine::SceneObject* target = GameManager::Instance()->GetZhunXingEnemy()) {
            yuanQiDanPos = target->Transform().Position();
            const glm::vec3 d = yuanQiDanPos - hero.Position();
            // Straight above or below the hero there is no direction to turn to. Otherwise only
            // the yaw changes: a target at d = (3, 1, 0) gives atan2(3, 0), so 90 degrees.
            if (d.x != 0 || d.z != 0) {
                glm::vec3 euler = hero.EulerAngles();
                euler.y = glm::degrees(std::atan2(d.x, d.z));
                hero.SetEulerAngles(euler);
            }
        } else {
            yuanQiDanPos = hero.Position() + hero.Forward() * kBallAimDistance;
        }
        StopGun();
        lockFit = true;
        engine::SceneObject* hand = row->skillInitTrans.Get();
        engine::SceneObject* ball = SpawnEffect(*row, hand ? &hand->Transform() : &Transform());
        if (ball) {
            ball->Transform().SetLocalPosition(glm::vec3(0.0f));
            ball->Transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
            ball->Transform().SetLocalScale(glm::vec3(kBallChargeFrom));
            // While it charges, the ball has its body, collider and mover switched off, so it can
            // neither hit anything nor fly out of the hand.
            SetBallFlying(*ball, false);
            engine::Tween::Scale(*ball, nengliangdanIscale, nengliangdanIscaleTime);
            yuanQidan = ball;
        }
    }
    StartRoutine(TimedLaunch());
}

engine::Routine PlayerSkillCtrlBase::TimedLaunch() {
    co_await engine::Wait(kBallLaunchDelay);
    // True means this call launched the ball; a set ballLaunched_ means the clip's throw came
    // first. Either way LaunchBall has started the unlock already.
    if (LaunchBall(true) || ballLaunched_) co_return;
    // No ball to launch (it burst, or its template does not load): attacks unlock all the same.
    co_await engine::Wait(kBallUnlockDelay);
    lockFit = false;
}

engine::Routine PlayerSkillCtrlBase::UnlockFitAfter(float seconds) {
    co_await engine::Wait(seconds);
    lockFit = false;
}

bool PlayerSkillCtrlBase::LaunchBall(bool timed) {
    // The ball may have burst on contact meanwhile, and the timed launch and the clip's throw
    // of one use must not push it twice.
    engine::SceneObject* ball = yuanQidan.Get();
    if (!Alive(ball) || ballLaunched_) return false;
    ballLaunched_ = true;
    StartRoutine(UnlockFitAfter(kBallUnlockDelay));
    engine::Tween::Scale(*ball, nengliangdanIIscale, nengliangdanIIscaleTime);
    if (timed) {
        AudioManager::Instance()->AudioPlayerEffect(SoundType::元气弹, 1);
    } else {
        Play(SoundType::元气弹);
    }
    ball->Transform().SetParent(nullptr, true);
    // Turned before the push, because the velocity below follows the ball's own forward direction.
    ball->Transform().LookAt(yuanQiDanPos);
    SetBallFlying(*ball, true);
    // The ball swells past the hero's own capsule as it leaves: it must not burst on him.
    if (auto* sphere = ball->GetComponent<engine::SphereCollider>()) {
        std::vector<engine::Collider*> own;
        Hero().Object().GetComponentsInChildren(own);
        for (engine::Collider* c : own) engine::Physics::IgnoreCollision(*sphere, *c);
    }
    // At a step of 0.02 s and a mass of 2 the ball gains 1000 * 0.02 / 2 = 10 units per second.
    if (auto* body = ball->GetComponent<engine::Rigidbody>()) {
        // The push of kBallForce over one physics step, given as the velocity it adds: a body
        // switched on this frame joins the simulation only at the next step, which would drop
        // a force.
        body->SetVelocity(body->Velocity() + ball->Transform().Forward() * kBallForce *
                                                 engine::Time::FixedDeltaTime() / body->mass);
    }
    GetWorld().Destroy(ball, kBallLifetime);
    return true;
}

// Drops the handle even when the timed launch came first, so that the next use makes a ball of its
// own; the one in flight is removed by the timer LaunchBall gave it.
void PlayerSkillCtrlBase::ThrowYuanQiDan() {
    LaunchBall(false);
    SetGiftSkill(0);
    yuanQidan = nullptr;
}

// --- super laser ---

void PlayerSkillCtrlBase::InitSuperLayzerSkill() {
    // Attacks stay locked while a ball charges or a laser runs, so a new laser cannot cut into
    // either.
    if (lockFit) return;
    if (!Row(GiftSkillType::超级激光)) return;
    GameManager* manager = GameManager::Instance();
    // From here on the locks stay until EndLaser runs.
    manager->lockSecoundUI = true;
    StopGun();
    lockFit = true;
    layzerTime = kLaserTime;
    SetGiftSkill(3);
    StartRoutine(LaserRoutine());
}

engine::Routine PlayerSkillCtrlBase::LaserRoutine() {
    // Set before the warm-up, so that a hero disabled during it still gets EndLaser and the locks
    // are released.
    laserRunning_ = true;
    co_await engine::Wait(kLaserWarmUp);
    SetBeam(true);
    GameManager::Instance()->SetIsLayzer(true);
    engine::World& world = GetWorld();
    engine::SceneObject* sound = world.CreateObject("LazerSound");
    sound->Transform().SetParent(&Transform(), false);
    auto* source = sound->AddComponent<engine::AudioSource>();
    source->clip = AudioManager::Instance()->GetAudio(SoundType::超级激光);
    source->Play();
    laserSound_ = sound;
    // The sound object is already a child when the children are counted: with 4 children before
    // the skill the name is EquireMent_5.
    engine::SceneObject* marker =
        world.CreateObject(fmt::format("EquireMent_{}", Transform().ChildCount()));
    marker->Transform().SetParent(&Transform(), false);
    laserMarker_ = marker;
    while (layzerTime > 0) {
        co_await engine::Wait(kLaserStep);
        // Checked before the subtraction: the first pass sees 10 and lets the animation run, the
        // second sees about 9.9 and freezes it, 0.2 s after the beam starts. The margin of 0.001
        // covers the rounding of 10 - 0.1.
        if (layzerTime <= kLaserFreezeBelow) SetAnimSpeed(0.0f);
        layzerTime -= kLaserStep;
    }
    EndLaser();
}

// GetGiftSkill gives a negative index for a type without a row, which must not reach the vector.
engine::SceneObject* PlayerSkillCtrlBase::RowObject(GiftSkillType type) const {
    const int index = GetGiftSkill(type);
    return index < 0 ? nullptr : giftSkillInfo[static_cast<size_t>(index)].skillObject.Get();
}

void PlayerSkillCtrlBase::SetBeam(bool on) {
    engine::SceneObject* beam = RowObject(GiftSkillType::超级激光);
    if (!beam) return;
    // A beam with a LazerBeam is started and stopped through that component; a plain effect is
    // just shown and hidden.
    if (auto* lazer = beam->GetComponent<LazerBeam>()) {
        if (on) {
            lazer->StartLazer();
        } else {
            lazer->ExcitLazer();
        }
    } else {
        beam->SetActive(on);
    }
}

// Also runs when the hero is disabled during the warm-up, before this use has made its sound and
// marker, hence the checks on both handles.
void PlayerSkillCtrlBase::EndLaser() {
    laserRunning_ = false;
    SetGiftSkill(0);
    SetAnimSpeed(1.0f);
    if (engine::SceneObject* sound = laserSound_.Get()) GetWorld().Destroy(sound);
    if (engine::SceneObject* marker = laserMarker_.Get()) GetWorld().Destroy(marker);
    GameManager* manager = GameManager::Instance();
    manager->SetIsLayzer(false);
    SetBeam(false);
    manager->lockSecoundUI = false;
    lockFit = false;
}

void PlayerSkillCtrlBase::OnDisable() {
    // The skills' routines end with the hero: what they would have undone is undone now, so
    // no laser keeps the crosshair and camera locked, no aura outlives its hero and attacks
    // do not stay locked.
    if (laserRunning_) EndLaser();
    if (superPowerRuns_ > 0) EndSuperPower();
    if (dashRuns_ > 0) EndDash();
    // The stopped routines no longer reach their own decrements, so the counts go back to 0 here
    // for the next enable.
    superPowerRuns_ = 0;
    dashRuns_ = 0;
    lockFit = false;
}

// --- dark hole ---

void PlayerSkillCtrlBase::InitDarkHole() {
    const GiftSkillInfo* row = Row(GiftSkillType::黑洞);
    if (!row) return;
    Play(SoundType::黑洞);
    glm::vec3 c = Hero().Position();
    glm::vec3 f = Hero().Forward();
    if (engine::Camera* camera = engine::Camera::Main()) {
        c = camera->Transform().Position();
        f = camera->Transform().Forward();
    }
    // For a camera at (0, 3, 0) looking along +z and an upright hero the point is (0, 6, 10): the
    // camera's height of 3 plays no part.
    const glm::vec3 u = Transform().Up();
    // The height follows the hero's up, never the camera's.
    const glm::vec3 point(c.x + kHoleAhead * f.x + kHoleHeight * u.x, kHoleHeight * u.y,
                          c.z + kHoleAhead * f.z + kHoleHeight * u.z);
    engine::SceneObject* hole = nullptr;
    // Without an effect the skill goes on: the routine pulls the targets to the computed point and
    // damages them there.
    if (row->skillTemplate.Empty() ||
        !(hole = GetWorld().Instantiate(row->skillTemplate, point, glm::quat(1, 0, 0, 0)))) {
        engine::Log::Warn("{}: the dark hole has no effect template that loads ({})",
                          engine::ObjectPath(Object()), row->skillTemplate.Name());
    }
    StartRoutine(DarkHoleRoutine(hole, point));
}

// The hole is passed as a handle because it may be destroyed during the waits; it is looked up
// again after each one.
engine::Routine PlayerSkillCtrlBase::DarkHoleRoutine(engine::Handle<engine::SceneObject> hole,
                                                     glm::vec3 point) {
    co_await engine::Wait(kHoleGather);
    // A list of its own, because targets_ is refilled by the head laser every 0.05 s and this one
    // must last through the hold.
    std::vector<SkillTargets::Target> gathered;
    std::vector<engine::Collider*> colliders;
    SkillTargets::Gather(GetWorld(), Hero().Position(), kSkillReach, scratch_, gathered);
    if (engine::SceneObject* h = hole.Get()) point = h->Transform().Position();
    for (const SkillTargets::Target& target : gathered) {
        // No wait lies between Gather and this loop, so the handles are used without a check;
        // after the hold they are tested.
        engine::SceneObject& object = *target.object.Get();
        switch (target.kind) {
            case Kind::Soldier:
                DisableAgent(object);
                // The soldiers' controller keeps "DieType" as an integer.
                if (auto* anim = object.GetComponentInChildren<engine::Animator>())
                    anim->SetInteger("DieType", 4);
                break;
            case Kind::Helicopter:
                if (auto* air = object.GetComponent<AirMove>()) air->SetEnabled(false);
                break;
            case Kind::Jeep:
            case Kind::Tank:
            case Kind::Car:
                DisableAgent(object);
                break;
        }
        LeavePhysics(object, colliders);
        engine::Tween::Move(object, point, engine::Random::Range(kPullMin, kPullMax));
    }
    co_await engine::Wait(kHoleHold);
    engine::SceneObject* h = hole.Get();
    if (h) {
        // The callback runs 1 s later, so it captures the handle and looks the hole up again.
        engine::Tween::Scale(*h, 0.0f, kHoleShrink).OnComplete([hole] {
            if (engine::SceneObject* o = hole.Get()) o->GetWorld().Destroy(o);
        });
    }
    // What was destroyed while it was pulled in is skipped.
    for (const SkillTargets::Target& target : gathered) {
        engine::SceneObject* object = target.object.Get();
        if (!Alive(object)) continue;
        // Hung on the hole, the target shrinks with it; without a hole it only takes the damage.
        if (h) object->Transform().SetParent(&h->Transform(), true);
        // The damage goes by method name, so a target's type has to register BeAttack, as
        // VehicleEnemyCtrl does.
        object->SendMessage("BeAttack", kHoleDamage);
    }
}

// --- heal ---

void PlayerSkillCtrlBase::OnGiftRecower() {
    const GiftSkillInfo* row = Row(GiftSkillType::回血);
    if (!row) return;
    if (engine::SceneObject* effect = SpawnEffect(*row, &Transform())) {
        GetWorld().Destroy(effect, kEffectLifetime);
    }
    Play(SoundType::恢复);
    StartRoutine(HealRoutine());
}

// The step is fixed from the health missing at the start, so damage taken meanwhile is not made up
// for. 200 missing gives 4 a step.
engine::Routine PlayerSkillCtrlBase::HealRoutine() {
    GameManager* manager = GameManager::Instance();
    const auto& player = manager->Vars().playerConfig;
    // Rounded once, halves away from zero: 45 missing heals 1 a step.
    const int amount = static_cast<int>(std::lround(
        static_cast<double>(player.defcultHP - player.HP) / static_cast<double>(kHealSteps)));
    for (int i = 0; i < kHealSteps; ++i) {
        GameManager::Instance()->HPChange(-amount);
        co_await engine::Wait(kHealStep);
    }
}

// --- invincible dash ---

void PlayerSkillCtrlBase::OnWuDiBtnClick() {
    const GiftSkillInfo* row = Row(GiftSkillType::无敌加速跑);
    if (!row) return;
    Play(SoundType::黑洞);
    if (engine::SceneObject* effect = SpawnEffect(*row, &Transform())) {
        GetWorld().Destroy(effect, kEffectLifetime);
    }
    StartRoutine(DashRoutine());
}

engine::Routine PlayerSkillCtrlBase::DashRoutine() {
    ++dashRuns_;
    SetAnimSpeed(kDashAnimSpeed);
    GameManager::Instance()->wuDiTime = true;
    co_await engine::Wait(kDashTime);
    --dashRuns_;
    EndDash();
}

void PlayerSkillCtrlBase::EndDash() {
    GameManager::Instance()->wuDiTime = false;
    SetAnimSpeed(1.0f);
}

// --- head laser ---

void PlayerSkillCtrlBase::OnLayZerClick() {
    const GiftSkillInfo* row = Row(GiftSkillType::头顶激光);
    if (!row) return;
    engine::SceneObject* laser = SpawnEffect(*row, &Transform());
    if (laser) {
        // This timed destruction also ends HeadLaserRoutine, which runs as long as the laser
        // lives.
        GetWorld().Destroy(laser, kEffectLifetime);
        if (engine::SceneObject* head = row->skillInitTrans.Get()) {
            laser->Transform().SetPosition(head->Transform().Position());
            laser->Transform().SetRotation(head->Transform().Rotation());
        }
    }
    Play(SoundType::小激光);
    if (laser) StartRoutine(HeadLaserRoutine(laser));
}

engine::Routine PlayerSkillCtrlBase::HeadLaserRoutine(engine::Handle<engine::SceneObject> laser) {
    while (Alive(laser.Get())) {
        engine::Transform& hero = Hero();
        // Gathered anew at each step, so the beam moves on once its target drops out of the list.
        // The result is used up before the next wait, which is why the shared targets_ will do.
        SkillTargets::Gather(GetWorld(), hero.Position(), kSkillReach, scratch_, targets_);
        if (!targets_.empty()) {
            engine::SceneObject& first = *targets_.front().object.Get();
            laser->Transform().LookAt(first.Transform().Position() + kHeadLaserAimUp);
            first.SendMessage("BeAttack", kHeadLaserDamage);
        } else {
            laser->Transform().LookAt(hero.Position() + hero.Forward() * kHeadLaserIdleAhead);
        }
        co_await engine::Wait(kHeadLaserStep);
    }
}

// --- ground smash ---

void PlayerSkillCtrlBase::OnFitGroundClick() {
    if (!Row(GiftSkillType::捶地板)) return;
    engine::Animator* anim = anim_.Get();
    if (!anim) return;
    anim->Play("FitGround", kUpperLayer);
    // At weight 0 the state would play unseen; OnFitGroundExcit takes the weight back.
    anim->SetLayerWeight(kUpperLayer, 1.0f);
    // The upper-body layer drives the legs too while the fist comes down.
    anim->SetMaskPart(kUpperLayer, engine::BodyPart::LeftLeg, true);
    anim->SetMaskPart(kUpperLayer, engine::BodyPart::RightLeg, true);
}

// Movement stays locked until OnFitGroundExcit, which has to follow; the routine itself does not
// release it.
void PlayerSkillCtrlBase::OnFitGroundStart() {
    StartRoutine(FitGroundRoutine());
    if (HulkMove* hulk = hulkCtrl.Get()) hulk->lockMove = true;
    if (PlayerMove* move = Hero().Object().GetComponent<PlayerMove>()) move->lockMove = true;
}

engine::Routine PlayerSkillCtrlBase::FitGroundRoutine() {
    Play(SoundType::坦克开炮);
    if (const int index = GetGiftSkill(GiftSkillType::捶地板); index >= 0) {
        if (engine::SceneObject* smash =
                SpawnEffect(giftSkillInfo[static_cast<size_t>(index)], &Transform())) {
            engine::Transform& self = Transform();
            // Placed first and then detached, so that the smash stays on the spot when the hero
            // moves on.
            smash->Transform().SetPosition(self.Position() + self.Forward() * kSmashAhead);
            smash->Transform().SetRotation(self.Rotation());
            smash->Transform().SetParent(nullptr, true);
            smash->SetActive(true);
            GetWorld().Destroy(smash, kSmashLifetime);
        }
    }
    co_await engine::Wait(kSmashSettle);
}

void PlayerSkillCtrlBase::OnFitGroundExcit() {
    if (engine::Animator* anim = anim_.Get()) {
        anim->SetLayerWeight(kUpperLayer, 0.0f);
        anim->SetBool("IsFit", false);
        anim->SetInteger("FitIndex", 0);
    }
    if (HulkMove* hulk = hulkCtrl.Get()) hulk->lockMove = false;
    if (PlayerMove* move = Hero().Object().GetComponent<PlayerMove>()) move->lockMove = false;
}

// The landing version locks no movement and needs no routine. It returns the effect for the caller
// to use, or null when the skill has no row or nothing was spawned.
engine::SceneObject* PlayerSkillCtrlBase::FallDown() {
    const GiftSkillInfo* row = Row(GiftSkillType::捶地板);
    if (!row) return nullptr;
    Play(SoundType::坦克开炮);
    engine::SceneObject* smash = SpawnEffect(*row, &Transform());
    if (!smash) return nullptr;
    if (engine::SceneObject* feet = row->skillInitTrans.Get()) {
        smash->Transform().SetPosition(feet->Transform().Position());
    }
    smash->Transform().SetParent(nullptr, true);
    smash->SetActive(true);
    GetWorld().Destroy(smash, kSmashLifetime);
    return smash;
}

// --- the flying hero's skill change ---

void PlayerSkillCtrlBase::GetSkilChange(GiftSkillType type) {
    // The laser sets its number 3 itself, because it can be refused while lockFit is held; set
    // here, the number would stay on with no laser to reset it. The hole and the heal set none.
    switch (type) {
        case GiftSkillType::超级强化:
            OnGiftSuperPower();
            SetGiftSkill(2);
            break;
        case GiftSkillType::元气弹:
            OnGiftAirburstBomb();
            SetGiftSkill(1);
            break;
        case GiftSkillType::超级激光:
            InitSuperLayzerSkill();
            break;
        case GiftSkillType::黑洞:
            InitDarkHole();
            break;
        case GiftSkillType::回血:
            OnGiftRecower();
            break;
        // The dash, the head laser and the smash are not started from here.
        default:
            break;
    }
}
