#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "heroes/skill_targets.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/math.h"
#include "platform/engine/routine.h"
#include "platform/engine/type_builder.h"
#include "platform/engine/world.h"

namespace engine {
class Animator;
template <class E>
class EnumBuilder;
}  // namespace engine

class HulkMove;
class projectileActor;

/// The hero's gun, by weak reference.
using ProjectileActorRef = engine::Handle<projectileActor>;

/// The gift skills, fired by the HUD's skill buttons and the flying hero's skill changes.
enum class GiftSkillType : std::int32_t {
    超级强化 = 0,    ///< super power
    元气弹 = 1,      ///< energy ball
    超级激光 = 2,    ///< super laser
    黑洞 = 3,        ///< dark hole
    回血 = 4,        ///< heal
    无敌加速跑 = 5,  ///< invincible dash
    头顶激光 = 6,    ///< head laser
    捶地板 = 7,      ///< ground smash
};

/// Member names of GiftSkillType.
void DescribeEnum(engine::EnumBuilder<GiftSkillType>& e);

/// The hero's skill controller on the animated model: the eight gift skills, the landing
/// smash, the brute's animation events (relayed to HulkMove on the hero root) and the
/// footstep.
class PlayerSkillCtrlBase : public engine::Component {
  public:
    /// One authored row of giftSkillInfo. The super power aura and the super laser beam are
    /// children of the hero switched on and off (`skillObject`); the other skills create a
    /// copy of a template (`skillTemplate`).
    struct GiftSkillInfo {
        std::string giftSkillName;                           ///< editor label
        GiftSkillType skillType = GiftSkillType::超级强化;   ///< the skill the row serves
        engine::Handle<engine::SceneObject> skillObject;     ///< the child switched on and off
        engine::TemplateRef skillTemplate;                   ///< the effect created per use
        engine::Handle<engine::SceneObject> skillInitTrans;  ///< spawn point of some skills

        static void Describe(engine::TypeBuilder<GiftSkillInfo>& t);
    };

    /// Receives the relayed fight events (the HulkMove on the model's parent when not
    /// authored).
    engine::Handle<HulkMove> hulkCtrl;
    /// The hero's gun; every skill that takes over the hero stops its fire first.
    ProjectileActorRef projectileActor;
    /// Attacks are locked: the super laser refuses to start.
    bool lockFit = false;
    /// Weapon level: 2 during super power, else 0.
    int fitLV = 0;
    /// Bonus weapon power: fitPower during super power, else 0.
    int fitPowerTotal = 0;
    /// Bonus granted by super power.
    int fitPower = 10;
    /// Super power duration in seconds.
    float onGiftSuperPower = 10;
    /// Seconds of super power left; every running countdown takes from it.
    float onGiftSuperPowerWait = 10;
    /// Energy ball: charge scale and its tween time.
    float nengliangdanIscale = 1;
    float nengliangdanIscaleTime = 0.5f;
    /// Energy ball: launch scale and its tween time.
    float nengliangdanIIscale = 3;
    float nengliangdanIIscaleTime = 0.5f;
    /// The energy ball of the current use.
    engine::Handle<engine::SceneObject> yuanQidan;
    /// The point the ball is aimed at.
    glm::vec3 yuanQiDanPos{0.0f};
    /// Seconds of super laser left; moving the hero zeroes it.
    float layzerTime = 10;
    /// The skill rows.
    std::vector<GiftSkillInfo> giftSkillInfo;

    /// Index of the first row serving `type`, or -1.
    int GetGiftSkill(GiftSkillType type) const;

    /// Super power: weapon level 2, +fitPower and the aura for onGiftSuperPower seconds.
    void OnGiftSuperPower();
    /// Energy ball: charges a ball in the hand (or reuses the one still held) and launches
    /// it a second later at the designated enemy or 10 units ahead.
    void OnGiftAirburstBomb();
    /// Super laser: the beam child burns for 10 s unless the hero moves.
    void InitSuperLayzerSkill();
    /// Dark hole: a hole 6 units up pulls the enemies and cars within 50 units in and
    /// deals them 1000.
    void InitDarkHole();
    /// Heal: the missing health comes back in 50 steps of 0.1 s.
    void OnGiftRecower();
    /// Invincible dash: double animation speed and the aura for 10 s.
    void OnWuDiBtnClick();
    /// Head laser: 10 every 0.05 s to the first enemy or car within 50 units, for 10 s.
    void OnLayZerClick();
    /// Ground smash: plays "FitGround" on layer 1, legs included.
    void OnFitGroundClick();
    /// The flying hero's skill change: super power, energy ball, super laser, dark hole and
    /// heal; other types do nothing.
    void GetSkilChange(GiftSkillType type);
    /// Zeroes layzerTime of the skill controller on `hero` or below: the laser ends at its
    /// next step.
    static void StopLaserOf(engine::SceneObject& hero);
    /// The landing smash at the feet; null without a ground-smash row or template.
    engine::SceneObject* FallDown();

    /// Power-up clip ends: attacks unlock, "GiftSkill" back to 0.
    void GiftSuperPowerExcit();
    /// Energy-ball clip: the ball leaves the hand.
    void ThrowYuanQiDan();
    /// Smash clip, fist meets ground: the smash effect, movement locked.
    void OnFitGroundStart();
    /// Smash clip ends: layer 1 off, movement free.
    void OnFitGroundExcit();

    /// Footstep of the walk and run clips.
    void MoveAudio();
    /// Attack-clip start; only index 0 reaches HulkMove.
    void OnAnimStart(int index);
    /// Hit frame of a combo stage.
    void OnAnimCallBack(int index);
    /// Attack-clip end.
    void OnAnimEnd(int index);
    /// Pick-up clip: the hand closes on the object.
    void GetThing();
    /// Pick-up clip ends.
    void GetThingEnd();
    /// Throw clip: the hand lets go.
    void ThrowThing();
    /// Throw clip ends.
    void ThrowThingEnd();

    void OnDisable() override;
    static void Describe(engine::TypeBuilder<PlayerSkillCtrlBase>& t);

  private:
    const GiftSkillInfo* Row(GiftSkillType type) const;
    engine::Transform& Hero() const;
    void StopGun();
    void SetGiftSkill(int value);
    void SetAnimSpeed(float value);
    engine::SceneObject* SpawnEffect(const GiftSkillInfo& row, engine::Transform* parent);
    bool LaunchBall(bool timed);
    void EndLaser();
    void EndSuperPower();
    void EndDash();
    engine::SceneObject* RowObject(GiftSkillType type) const;
    void SetBeam(bool on);

    engine::Routine SuperPowerCountdown();
    engine::Routine TimedLaunch();
    engine::Routine UnlockFitAfter(float seconds);
    engine::Routine LaserRoutine();
    engine::Routine DarkHoleRoutine(engine::Handle<engine::SceneObject> hole, glm::vec3 point);
    engine::Routine HealRoutine();
    engine::Routine DashRoutine();
    engine::Routine HeadLaserRoutine(engine::Handle<engine::SceneObject> laser);
    engine::Routine FitGroundRoutine();

    engine::Handle<engine::Animator> anim_;  // the model's animator beside it
    bool ballLaunched_ = false;              // the ball of this use has left already
    bool laserRunning_ = false;              // the super laser's routine holds its flags
    int superPowerRuns_ = 0;                 // super power countdowns running
    int dashRuns_ = 0;                       // dash routines running
    engine::Handle<engine::SceneObject> laserSound_;
    engine::Handle<engine::SceneObject> laserMarker_;
    SkillTargets::Scratch scratch_;  // reused by the target searches
    std::vector<SkillTargets::Target> targets_;
};
