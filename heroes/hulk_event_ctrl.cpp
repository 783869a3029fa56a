/*
 * Turns button presses into animator parameters and leaves the effects to the clips' events. An
 * attack press opens or prolongs the combo window, and the clip then calls OnFit to strike and
 * FitEnd to finish. A grab press starts the pick-up or throw clip, whose events OnPick and Throw
 * move the object. What is held is kept in the grab sensor's HasGrabable, so reach, idle stance
 * and the choice between grabbing and throwing follow that one slot. Start finds the animation
 * driver, sensor and hand point that the later steps use.
 */
#include "heroes/hulk_event_ctrl.h"

#include <cmath>

#include "core/audio_manager.h"
#include "core/game_manager.h"
#include "enemies/artical_tag.h"
#include "heroes/anim_ctrl.h"
#include "heroes/brute_keys.h"
#include "heroes/held_thing.h"
#include "heroes/hold_game_object.h"
#include "heroes/player_skill_ctrl_base.h"
#include "heroes/thrown_thing.h"
#include "platform/engine/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/tween/tween.h"

namespace {

using BaseMonoManager::AudioManager;
using BaseMonoManager::GameManager;
using FitType = HulkEventCtrl::FitType;

// The combo window: steps of this many seconds, closed after kWindowSteps of them.
constexpr float kWindowStep = 0.2f;
constexpr int kWindowSteps = 5;
constexpr float kTurnTime = 0.2f;
// Reach for enemies and cars, empty-handed and holding.
constexpr float kEnemyReach = 3.0f;
constexpr float kEnemyReachHolding = 6.0f;
constexpr float kCarReach = 4.0f;
constexpr float kCarReachHolding = 8.0f;
// Within this distance of the last enemy hit the brute keeps its fighting stance.
constexpr float kStanceDistance = 2.0f;
constexpr float kThrowForward = 1500.0f;
constexpr float kThrowUp = 500.0f;
constexpr float kThrowSettle = 0.2f;
constexpr float kThrownLifetime = 1.2f;

// The animator's "FitType" for an attack style.
int AnimFitType(FitType type) {
    // The animator numbers the styles differently from the enum: 持有道具 is 0 in the enum but 2 here,
    // so a plain cast would send the wrong value.
    switch (type) {
        case FitType::持有道具:
            return 2;
        case FitType::出拳:
            return 1;
        case FitType::出脚:
            return 3;
    }
    return 1;
}

// The first entry of a registry when it still exists.
engine::SceneObject* FirstLive(const std::vector<GameManager::ObjectRef>& list) {
    return list.empty() ? nullptr : list.front().Get();
}

}  // namespace

void DescribeEnum(engine::EnumBuilder<HulkEventCtrl::FitType>& e) {
    e.Value("持有道具", FitType::持有道具)
        .Value("出拳", FitType::出拳)
        .Value("出脚", FitType::出脚);
}

engine::Transform& HulkEventCtrl::Hero() const {
    // The component sits on the animated model, so the parent is what stands and turns in the
    // world; distances, turns and throws are measured from it. A model without a parent stands for
    // itself.
    engine::Transform* parent = Transform().Parent();
    return parent ? *parent : Transform();
}

void HulkEventCtrl::Start() {
    hulkAnimCtrl = Object().GetComponent<HulkAnimCtrl>();
    engine::SceneObject& hero = Hero().Object();
    if (!holdGameObject) holdGameObject = hero.GetComponentInChildren<HoldGameObject>();
    if (!catchTargetPos) catchTargetPos = HeldThing::MakeHandPoint(hero);
}

void HulkEventCtrl::OnDisable() {
    // The window's routine ends with the object; the next press opens a new one.
    isNextFit = false;
}

engine::SceneObject* HulkEventCtrl::Held() const {
    HoldGameObject* sensor = holdGameObject.Get();
    return sensor ? sensor->HasGrabable.Get() : nullptr;
}

void HulkEventCtrl::SetAnim(const char* name, int value) {
    if (HulkAnimCtrl* anim = hulkAnimCtrl.Get()) anim->SetAnim(name, value);
}

void HulkEventCtrl::Update() {
    // Presses come before the stance, and they just start clips: the hand fills or empties later,
    // at the clip's event, so Held() still gives the old answer in the frame of the press.
    const BruteKeys::Presses presses = BruteKeys::Read(GetWorld());
    if (presses.attack) OnFitClick();
    if (presses.grab) {
        if (Held()) {
            OnThrowBtnClick();
        } else {
            OnCatchBtnClick();
        }
    }
    float idleType = 2;
    // Holding wins over a nearby enemy: 1 while something is held, 0 within 2 units of the last
    // enemy hit, otherwise 2. The handle gives null once that enemy is gone, which falls back to
    // 2.
    if (Held()) {
        idleType = 1;
    } else if (engine::SceneObject* last = enemy.Get();
               last &&
               glm::distance(last->Transform().Position(), Hero().Position()) < kStanceDistance) {
        idleType = 0;
    }
    if (HulkAnimCtrl* anim = hulkAnimCtrl.Get()) anim->SetAnim("IdleType", idleType);
}

void HulkEventCtrl::OnFitClick() {
    if (BruteKeys::Paused()) return;
    SetAnim("FitType", AnimFitType(fitType));
    if (engine::SceneObject* held = Held()) {
        if (auto* tag = held->GetComponent<ArticalTag>()) tag->isFit = true;
    }
    // Zeroing the count prolongs a window that is already open, and the isNextFit test below keeps
    // a second routine from counting the same steps twice.
    isFit = 0;
    ++fitIndex;
    SetAnim("FitIndex", 3);
    if (!isNextFit) StartRoutine(ComboWindow());
}

engine::Routine HulkEventCtrl::ComboWindow() {
    isNextFit = true;
    // The count moves in whole steps, so the window closes about 0.8 to 1 second after the last
    // press. With presses at 0 and 0.5 s, the second resets a count of 2, the steps then fall at
    // 0.6, 0.8, 1.0, 1.2 and 1.4 s, and the window closes at 1.4 s.
    while (isFit < kWindowSteps) {
        co_await engine::Wait(kWindowStep);
        ++isFit;
    }
    isFit = 0;
    if (HulkAnimCtrl* anim = hulkAnimCtrl.Get()) {
        anim->SetAnim("Speed", 0.0f);
        anim->SetAnim("BeAttack", false);
    }
    SetAnim("FitType", 0);
    SetAnim("FitIndex", 0);
    isNextFit = false;
}

void HulkEventCtrl::TurnTo(const engine::SceneObject& target) {
    const glm::vec3 d = target.Transform().Position() - Hero().Position();
    // A target straight above or below gives no heading, so the brute keeps the one it has.
    if (d.x == 0 && d.z == 0) return;
    glm::vec3 euler = Hero().EulerAngles();
    // Yaw is measured from +z toward +x, hence x before z: an offset of (0, 0, 1) gives 0 degrees
    // and (1, 0, 0) gives 90. Pitch and roll stay as they are.
    euler.y = glm::degrees(std::atan2(d.x, d.z));
    engine::Tween::Rotate(Hero().Object(), euler, kTurnTime);
}

void HulkEventCtrl::OnFit() {
    GameManager* manager = GameManager::Instance();
    const bool holding = Held() != nullptr;
    const glm::vec3 from = Hero().Position();
    auto within = [&](engine::SceneObject* target, float reach) {
        return target && glm::distance(target->Transform().Position(), from) < reach;
    };
    // One hit frame strikes one target: the car is tried just when the first enemy is missing or
    // out of reach. An enemy 5 units away is hit while holding (5 < 6) but not empty-handed (5 >=
    // 3). The enemy remembered here is the one Update uses for the fighting stance.
    if (engine::SceneObject* first = FirstLive(manager->enemyList);
        within(first, holding ? kEnemyReachHolding : kEnemyReach)) {
        AudioManager::Instance()->AudioPlayerEffect(SoundType::攻击);
        enemy = first;
        TurnTo(*first);
        first->SendMessage("BeAttack", attackIdamage);
    } else if (engine::SceneObject* firstCar = FirstLive(manager->carList);
               within(firstCar, holding ? kCarReachHolding : kCarReach)) {
        car = firstCar;
        TurnTo(*firstCar);
        firstCar->SendMessage("BeAttack", attackIdamage);
        AudioManager::Instance()->AudioPlayerEffect(SoundType::攻击);
    }
}

void HulkEventCtrl::FitEnd(int /*index*/) {
    if (engine::SceneObject* held = Held()) {
        if (auto* tag = held->GetComponent<ArticalTag>()) tag->isFit = false;
    }
    // With the window closed, ComboWindow has already zeroed these two parameters. With it open
    // they are zeroed here, and the next press sets them again.
    if (isNextFit) {
        SetAnim("FitType", 0);
        SetAnim("FitIndex", 0);
    }
}

void HulkEventCtrl::OnCatchBtnClick() {
    if (BruteKeys::Paused()) return;
    if (HulkAnimCtrl* anim = hulkAnimCtrl.Get()) anim->SetAnim("Pick");
}

void HulkEventCtrl::OnThrowBtnClick() {
    if (BruteKeys::Paused()) return;
    if (HulkAnimCtrl* anim = hulkAnimCtrl.Get()) anim->SetAnim("PickDown");
}

void HulkEventCtrl::OnPick() {
    fitType = FitType::持有道具;
    HoldGameObject* sensor = holdGameObject.Get();
    engine::SceneObject* hand = catchTargetPos.Get();
    engine::SceneObject* thing = sensor ? sensor->BeGrabable.Get() : nullptr;
    if (!thing || !hand || thing->IsDestroyPending()) return;
    // Moving the object from one slot to the other makes the sensor ignore it when it enters the
    // trigger again, and makes the next grab press a throw.
    sensor->HasGrabable = thing;
    sensor->BeGrabable = nullptr;
    ArticalTag* tag = thing->GetComponent<ArticalTag>();
    // For this kind it is the parent that gets torn off, and that must happen before Hold, while
    // the thing still hangs on that parent.
    if (tag && tag->articalType == ArticlesType::坦克炮口) {
        if (engine::Transform* parent = thing->Transform().Parent()) {
            HeldThing::TearOff(parent->Object());
        }
    }
    const glm::vec3 offset = tag ? tag->catchPosOff : glm::vec3(0.0f);
    HeldThing::Hold(*thing, *hand, offset);
    // The tween ends catchTargetTime seconds later, when the object may be gone, so the callback
    // holds a handle and skips InitPos if the tag no longer exists.
    engine::Handle<ArticalTag> settled = tag;
    engine::Tween::LocalMove(*thing, offset, catchTargetTime)
        .SetEase(engine::Ease::Linear)
        .OnComplete([settled] {
            if (ArticalTag* t = settled.Get()) t->StartRoutine(t->InitPos());
        });
}

void HulkEventCtrl::Throw() {
    fitType = FitType::出拳;
    HoldGameObject* sensor = holdGameObject.Get();
    engine::SceneObject* thing = sensor ? sensor->HasGrabable.Get() : nullptr;
    // Emptied before the early return, so an object that is already being destroyed cannot keep
    // the hand occupied.
    if (sensor) sensor->HasGrabable = nullptr;
    if (!thing || thing->IsDestroyPending()) return;
    HeldThing::Release(*thing);
    engine::Handle<engine::Collider> collider = thing->GetComponentInChildren<engine::Collider>();
    // The collider is a trigger for the first 0.2 s, so the object does not push against things
    // while it leaves the hand. When the scale tween ends it turns solid and its 1.2 s lifetime
    // starts, which makes about 1.4 s from throw to removal.
    if (engine::Collider* c = collider.Get()) c->SetTrigger(true);
    if (auto* tag = thing->GetComponent<ArticalTag>()) tag->isFit = true;
    engine::Handle<engine::SceneObject> thrown = thing;
    engine::Tween::Scale(*thing, glm::vec3(1.0f), kThrowSettle).OnComplete([collider, thrown] {
        if (engine::Collider* c = collider.Get()) c->SetTrigger(false);
        if (engine::SceneObject* o = thrown.Get()) o->GetWorld().Destroy(o, kThrownLifetime);
    });
    const engine::Transform& hero = Hero();
    // The flight starts one unit ahead of the hero and one unit up, wherever the hand is at this
    // frame: a hero at the origin facing +z releases it at (0, 1, 1).
    thing->Transform().SetPosition(hero.Position() + hero.Forward() + glm::vec3(0, 1, 0));
    auto* passing = thing->GetComponent<ThrownThing>();
    // An object thrown before already has the component, and reusing it avoids adding a second
    // one.
    if (!passing) passing = thing->AddComponent<ThrownThing>();
    passing->PassThrough(Hero().Object());
    // Pushed as if it weighed a unit: a car or a barrel would barely leave the hand.
    thing->GetComponent<engine::Rigidbody>()->AddForce(
        hero.Forward() * kThrowForward + glm::vec3(0.0f, kThrowUp, 0.0f),
        engine::ForceMode::Acceleration);
}

void HulkEventCtrl::OnWuDiBtnClick() {
    // The skill controller is optional, so without one this and the other three skill buttons do
    // nothing.
    if (PlayerSkillCtrlBase* skills = skillCtrl.Get()) skills->OnWuDiBtnClick();
}

void HulkEventCtrl::OnLayZerClick() {
    if (PlayerSkillCtrlBase* skills = skillCtrl.Get()) skills->OnLayZerClick();
}

void HulkEventCtrl::OnFitGroundClick() {
    if (PlayerSkillCtrlBase* skills = skillCtrl.Get()) skills->OnFitGroundClick();
}

void HulkEventCtrl::OnDarkHoleClick() {
    if (PlayerSkillCtrlBase* skills = skillCtrl.Get()) skills->InitDarkHole();
}

void HulkEventCtrl::Describe(engine::TypeBuilder<HulkEventCtrl>& t) {
    t.Name("HulkEventCtrl");
    t.Field("fitType", &HulkEventCtrl::fitType)
        .Field("attackIdamage", &HulkEventCtrl::attackIdamage)
        .Field("holdGameObject", &HulkEventCtrl::holdGameObject)
        .Field("catchTargetPos", &HulkEventCtrl::catchTargetPos)
        .Field("catchTargetTime", &HulkEventCtrl::catchTargetTime)
        .Range(0, 10);
    t.Sibling(&HulkEventCtrl::skillCtrl).Optional();
    // The clip events OnFit, FitEnd, OnPick and Throw are private, and registering them here by
    // name is what exposes them beside the public button handlers. Renaming a method must leave
    // its string as it is.
    t.Method("OnFitClick", &HulkEventCtrl::OnFitClick)
        .Method("OnCatchBtnClick", &HulkEventCtrl::OnCatchBtnClick)
        .Method("OnThrowBtnClick", &HulkEventCtrl::OnThrowBtnClick)
        .Method("OnWuDiBtnClick", &HulkEventCtrl::OnWuDiBtnClick)
        .Method("OnLayZerClick", &HulkEventCtrl::OnLayZerClick)
        .Method("OnFitGroundClick", &HulkEventCtrl::OnFitGroundClick)
        .Method("OnDarkHoleClick", &HulkEventCtrl::OnDarkHoleClick)
        .Method("OnDriveBtnClick", &HulkEventCtrl::OnDriveBtnClick)
        .Method("OnDriveExcitBtnClick", &HulkEventCtrl::OnDriveExcitBtnClick)
        .Method("OnFit", &HulkEventCtrl::OnFit)
        .Method("FitEnd", &HulkEventCtrl::FitEnd)
        .Method("OnPick", &HulkEventCtrl::OnPick)
        .Method("Throw", &HulkEventCtrl::Throw);
}
