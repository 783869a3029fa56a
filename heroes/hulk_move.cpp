/*
 * Runs the fights on the fight layer of PlayerMove's animator: a button handler raises the layer
 * and starts a clip, and the clip's events do the rest. Attacks go through OnHulkAnimStart,
 * OnHulkAnimCallBack and OnHulkAnimEnd, with the animator's IsFit as the queued press. A grab runs
 * OnGetThing, GetThing, GetThingEnd, and a throw OnThrowThing, ThrowThing, ThrowThingEnd; both
 * lock movement at the press and free it at the end event. The hand point's child is the one
 * record of what is held, and HoldStance lifts the arms from it whenever the fight layer is down.
 */
#include "heroes/hulk_move.h"

#include "core/audio_manager.h"
#include "core/game_manager.h"
#include "enemies/artical_tag.h"
#include "heroes/brute_keys.h"
#include "heroes/held_thing.h"
#include "heroes/hero_motion.h"
#include "heroes/player_move.h"
#include "platform/anim/animator.h"
#include "platform/anim/body_part.h"
#include "platform/engine/world.h"
#include "platform/ui/joystick.h"

namespace {

using BaseMonoManager::AudioManager;
using BaseMonoManager::GameManager;

// The upper-body layer that plays the combo, the pick-up and the throw.
constexpr int kFightLayer = 1;
// The upper-body layer whose "IdleType" 1 holds the arms over the head.
constexpr int kStanceLayer = 2;
constexpr float kHoldingStance = 1.0f;
// Combo clips start past their wind-up.
constexpr float kComboStart = 0.2f;
constexpr float kCarReach = 3.6f;
constexpr float kEnemyReach = 3.0f;
// How far the brute reaches for something to pick up.
constexpr float kGrabReach = 3.0f;
// A thrown or dropped object lies about this long.
constexpr float kThrownLifetime = 2.0f;
constexpr float kThrowForward = 1000.0f;
constexpr float kThrowUp = 200.0f;
// A thrown object leaves this far ahead of where it was held.
constexpr float kThrowLead = 1.0f;

// Damage of the hit frame `index`: three normal stages, three holding stages.
int StageDamage(int index) {
    // The last stage of each set hits hardest: 2 for the normal combo and 5 for the holding one
    // give 40, the stages before them 30. An index outside 0 to 5 gives 10.
    switch (index) {
        case 0:
        case 1:
        case 3:
        case 4:
            return 30;
        case 2:
        case 5:
            return 40;
        default:
            return 10;
    }
}

}  // namespace

void HulkMove::Start() {
    if (engine::ui::Joystick* stick = joystick.Get()) {
        // The callback captures this, so OnDestroy has to remove it before the component goes
        // away. A subscription_ of 0 means there is nothing to remove.
        subscription_ = stick->Subscribe([this](glm::vec2 input) { OnJoystickMove(input); });
    }
    if (!hulkHaveTransPos) hulkHaveTransPos = HeldThing::MakeHandPoint(Object());
}

void HulkMove::OnDestroy() {
    if (engine::ui::Joystick* stick = joystick.Get(); stick && subscription_) {
        stick->Unsubscribe(subscription_);
    }
}

void HulkMove::Update() {
    if (!joystick) {
        // Without a joystick the axes stand in for it. An empty report leaves isIdle as it was.
        if (std::optional<glm::vec2> report = HeroMotion::AxesReport(GetWorld())) {
            OnJoystickMove(*report);
        }
    }
    HoldStance();
    const BruteKeys::Presses presses = BruteKeys::Read(GetWorld());
    if (presses.attack) OnHulkFitBtnDown();
    if (presses.grab) {
        if (Held()) {
            OnThrowThing();
        } else {
            OnGetThing();
        }
    }
}

void HulkMove::OnJoystickMove(glm::vec2 input) {
    // Reports are dropped during a pick-up or throw, so isIdle keeps its value from before the
    // lock until the first report after it.
    if (!lockMove) isIdle = input == glm::vec2(0.0f);
}

void HulkMove::HoldStance() {
    engine::Animator* anim = Anim();
    if (!anim) return;
    // What is held rides over the head, walking or standing; the fight layer's clips (the
    // pick-up, the throw, the swings) keep the arms while they play.
    const bool overhead = Held() && anim->GetLayerWeight(kFightLayer) == 0.0f;
    if (overhead == overhead_) return;  // the layer is left alone while nothing changes
    overhead_ = overhead;
    if (overhead) anim->SetFloat("IdleType", kHoldingStance);
    anim->SetLayerWeight(kStanceLayer, overhead ? 1.0f : 0.0f);
}

engine::Animator* HulkMove::Anim() const {
    // The animator is read from the sibling each time, so a change of playerAnim is picked up at
    // once. Callers must expect null.
    if (PlayerMove* move = playerMove.Get()) return move->playerAnim.Get();
    return nullptr;
}

engine::SceneObject* HulkMove::Held() const {
    engine::SceneObject* hand = hulkHaveTransPos.Get();
    return hand ? HeldThing::OnlyChild(*hand) : nullptr;
}

void HulkMove::SetLockMove(bool locked) {
    // PlayerMove has a lock flag of its own, so both are written together here; setting just one
    // would let movement and the grab and throw handlers disagree.
    lockMove = locked;
    if (PlayerMove* move = playerMove.Get()) move->lockMove = locked;
}

void HulkMove::OnHulkFitBtnDown() {
    engine::Animator* anim = Anim();
    if (!anim || BruteKeys::Paused()) return;
    anim->SetLayerWeight(kFightLayer, 1);
    anim->SetBool("IsFit", true);
    // Only the first press starts a clip. A later one leaves IsFit true for the animator: press
    // (IsFit true, fitIndex 1), start event (false, 2), second press (true, 1), and the end event
    // of stage 0 then lets the combo go on. Without the second press IsFit is still false there
    // and the combo resets.
    if (fitIndex == 0) anim->Play("Atk_1", kFightLayer, kComboStart);
    // Standing, the whole body attacks; walking, only the upper body.
    anim->SetMaskPart(kFightLayer, engine::BodyPart::LeftLeg, isIdle);
    anim->SetMaskPart(kFightLayer, engine::BodyPart::RightLeg, isIdle);
    fitIndex = 1;
}

void HulkMove::OnHulkAnimStart(int index) {
    animIndex = index;
    if (engine::Animator* anim = Anim()) anim->SetBool("IsFit", false);
    ++fitIndex;
}

void HulkMove::OnHulkAnimCallBack(int index) {
    // At stage 3 the hit frame also uses up the queued press, so a press has to come after this
    // frame to count for what follows.
    if (index == 3) {
        if (engine::Animator* anim = Anim()) anim->SetBool("IsFit", false);
    }
    const int damage = StageDamage(index);
    GameManager* manager = GameManager::Instance();
    // Car and enemy are tested separately, so one swing can hit both, or hit one and play the miss
    // sound for the other. At 3.2 units a car is hit (3.2 < 3.6) and an enemy is missed. With both
    // in reach the turn toward the enemy is made last.
    Strike(manager->GetCar(), kCarReach, damage);
    Strike(manager->GetEnemy(), kEnemyReach, damage);
}

void HulkMove::Strike(engine::SceneObject* target, float reach, int damage) {
    if (!target) return;
    const glm::vec3 offset = target->Transform().Position() - Transform().Position();
    if (glm::length(offset) >= reach) {
        AudioManager::Instance()->AudioPlayerEffect(SoundType::拳击_玩家未打到敌人);
        return;
    }
    target->SendMessage("BeAttack", damage);
    HeroMotion::TurnToward(Transform(), offset);
    AudioManager::Instance()->AudioPlayerEffect(SoundType::拳击_玩家打到敌人);
}

void HulkMove::OnHulkAnimEnd(int index) {
    engine::Animator* anim = Anim();
    if (!anim) return;
    // Stage 1 ends the combo even with a press queued, stage 0 just when none is. Other indices
    // change nothing here.
    if (index == 1) {
        anim->SetBool("IsFit", false);
        ResetCombo();
    } else if (index == 0 && !anim->GetBool("IsFit")) {
        ResetCombo();
    }
}

void HulkMove::ResetCombo() {
    fitIndex = 0;
    if (engine::Animator* anim = Anim()) {
        // Dropping the weight to 0 also lets HoldStance raise the arms again if something is held.
        anim->SetLayerWeight(kFightLayer, 0);
        anim->Play("hulkidle", kFightLayer, kComboStart);
    }
}

void HulkMove::OnGetThing() {
    engine::Animator* anim = Anim();
    if (!anim || BruteKeys::Paused() || lockMove) return;
    // What is in hand is let go first; it lies about a while and goes.
    if (engine::SceneObject* held = Held()) {
        // Update calls this handler with an empty hand, so the drop happens when the grab button
        // calls it directly while something is held.
        HeldThing::Release(*held);
        GetWorld().Destroy(held, kThrownLifetime);
    }
    engine::SceneObject* target = PaoTong.Get();
    const glm::vec3 from = Transform().Position();
    auto inReach = [&](engine::SceneObject* thing) {
        const ArticalTag* tag = thing ? thing->GetComponent<ArticalTag>() : nullptr;
        return tag && tag->isGrabable && !thing->IsDestroyPending() &&
               glm::distance(thing->Transform().Position(), from) <= kGrabReach;
    };
    // The object already in PaoTong is preferred while it is grabbable and within 3 units, even if
    // another is nearer. Otherwise the search replaces it, with null when nothing is found.
    if (!inReach(target)) {
        target = HeldThing::NearestGrabbable(GetWorld(), Object(), from, kGrabReach, scratch_);
    }
    PaoTong = target;
    if (!target) return;  // nothing in reach: no pick-up plays
    HeroMotion::TurnToward(Transform(), target->Transform().Position() - from);
    anim->SetLayerWeight(kFightLayer, 1);
    // The lock also turns away further grab and throw presses until GetThingEnd, so PaoTong cannot
    // be swapped before the hand closes.
    SetLockMove(true);
    anim->Play("PickUP", kFightLayer, 0);
}

void HulkMove::GetThing() {
    engine::SceneObject* thing = PaoTong.Get();
    engine::SceneObject* hand = hulkHaveTransPos.Get();
    // The object may have gone between the press and this event. The hand then stays empty, and
    // GetThingEnd reports that to the animator.
    if (!thing || !hand || thing->IsDestroyPending()) return;
    HeldThing::TearOff(*thing);
    const ArticalTag* tag = thing->GetComponent<ArticalTag>();
    HeldThing::Hold(*thing, *hand, tag ? tag->catchPosOff : glm::vec3(0.0f));
    thing->SetTag("Untagged");
}

void HulkMove::GetThingEnd() {
    SetLockMove(false);
    if (engine::Animator* anim = Anim()) {
        anim->SetLayerWeight(kFightLayer, 0);
        anim->SetBool("HaveThing", Held() != nullptr);
    }
}

void HulkMove::OnThrowThing() {
    engine::Animator* anim = Anim();
    if (!anim || BruteKeys::Paused() || lockMove || !Held()) return;
    anim->SetLayerWeight(kFightLayer, 1);
    SetLockMove(true);
    anim->Play("Throw", kFightLayer, 0);
    // Where it rides over his head now is where it leaves from: the swing would tip it over
    // and bring it down to his feet.
    const glm::quat facing = glm::inverse(Transform().Rotation());
    const engine::Transform& held = Held()->Transform();
    // The pose is kept relative to the hero, so it still fits if he turns before the release.
    // Facing +x with the object at a world offset of (0.5, 2, 0), it is stored as (0, 2, 0.5);
    // released while facing +z, the object starts at that offset plus the lead, (0, 2, 1.5).
    throwPose_.emplace(facing * (held.Position() - Transform().Position()),
                       facing * held.Rotation());
}

void HulkMove::ThrowThing() {
    if (engine::SceneObject* held = Held()) {
        ThrowHeld(*held);
        if (engine::Animator* anim = Anim()) anim->SetBool("HaveThing", false);
    }
}

void HulkMove::ThrowThingEnd() {
    SetLockMove(false);
    if (engine::Animator* anim = Anim()) anim->SetLayerWeight(kFightLayer, 0);
    // Covers a clip that ended without its release event; after a normal throw the hand is empty
    // and nothing happens.
    if (engine::SceneObject* held = Held()) ThrowHeld(*held);
}

void HulkMove::ThrowHeld(engine::SceneObject& thing) {
    // The pose serves one throw and is then cleared. Without one the object leaves from where it
    // is now.
    if (throwPose_) {
        const glm::quat facing = Transform().Rotation();
        thing.Transform().SetPosition(Transform().Position() + facing * throwPose_->first +
                                      Transform().Forward() * kThrowLead);
        thing.Transform().SetRotation(facing * throwPose_->second);
        throwPose_.reset();
    }
    const glm::vec3 force = Transform().Forward() * kThrowForward + glm::vec3(0.0f, kThrowUp, 0.0f);
    HeldThing::Throw(thing, Object(), force, kThrownLifetime);
    // Forgetting the thrown object keeps the next grab from preferring it over others in reach.
    if (PaoTong == &thing) PaoTong = nullptr;
}

void HulkMove::Describe(engine::TypeBuilder<HulkMove>& t) {
    t.Name("HulkMove");
    t.Field("joystick", &HulkMove::joystick)
        .Field("hulkHaveTransPos", &HulkMove::hulkHaveTransPos)
        .Field("PaoTong", &HulkMove::PaoTong);
    t.Sibling(&HulkMove::playerMove);
    // Buttons and clips reach the handlers by these strings, so a renamed method must keep its
    // string.
    t.Method("OnHulkFitBtnDown", &HulkMove::OnHulkFitBtnDown)
        .Method("OnGetThing", &HulkMove::OnGetThing)
        .Method("OnThrowThing", &HulkMove::OnThrowThing)
        .Method("OnHulkAnimStart", &HulkMove::OnHulkAnimStart)
        .Method("OnHulkAnimCallBack", &HulkMove::OnHulkAnimCallBack)
        .Method("OnHulkAnimEnd", &HulkMove::OnHulkAnimEnd)
        .Method("GetThing", &HulkMove::GetThing)
        .Method("GetThingEnd", &HulkMove::GetThingEnd)
        .Method("ThrowThing", &HulkMove::ThrowThing)
        .Method("ThrowThingEnd", &HulkMove::ThrowThingEnd);
}
