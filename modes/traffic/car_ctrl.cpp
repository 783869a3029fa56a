/*
 * Carries a traffic car from full health to removal. A hit enters at BeAttack, which lowers HP,
 * lights the damage effects by ratio and, when HP runs out, calls Wreck; the wreck's push waits in
 * pushPending_ for FixedUpdate. Update polls the renderers, then runs the desTime countdown that
 * ends in Destroy. Two flags steer this once the car is picked up: held_ halts the countdown while
 * it is in the hand, and caught_, which is never cleared, keeps it off the car list and lets
 * Struck wreck it after release.
 */
#include "modes/traffic/car_ctrl.h"

#include <fmt/format.h>

#include "core/audio_manager.h"
#include "core/game_manager.h"
#include "enemies/artical_tag.h"
#include "enemies/born_enemy_group.h"
#include "modes/traffic/traffic_car.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/time.h"
#include "platform/engine/type_builder.h"
#include "platform/engine/world.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/components/renderer.h"
#include "platform/tween/tween.h"

namespace {

using BaseMonoManager::AudioManager;
using BaseMonoManager::GameManager;

}  // namespace

void CarCtrl::Describe(engine::TypeBuilder<CarCtrl>& t) {
    t.Field("defcultHP", &CarCtrl::defcultHP)
        .Range(1, 100000000)
        .Field("HP", &CarCtrl::HP)
        .Field("isShakeBeattack", &CarCtrl::isShakeBeattack)
        .Field("cirmeValue", &CarCtrl::cirmeValue)
        .Field("expValue", &CarCtrl::expValue)
        .Field("bornEnemyGroup", &CarCtrl::bornEnemyGroup)
        .Field("hideTime", &CarCtrl::hideTime)
        .Range(0, 100000)
        .Field("isBeLook", &CarCtrl::isBeLook)
        .Field("desTime", &CarCtrl::desTime);
    t.Child("Export", &CarCtrl::export_, "Export")
        .Sibling(&CarCtrl::driver_)
        .Optional()
        .Sibling(&CarCtrl::agent_)
        .Optional()
        .Sibling(&CarCtrl::body_)
        .Optional()
        .Sibling(&CarCtrl::tag_)
        .Optional();
    t.Method<&CarCtrl::BeAttack>("BeAttack")
        .Method<&CarCtrl::BeHeld>("BeHeld")
        .Method("Register", &CarCtrl::Register);
}

void CarCtrl::OnEnable() {
    HP = defcultHP;
}

void CarCtrl::Start() {
    Invoke("Register", kRegisterDelay);
    std::vector<engine::Renderer*> found;
    Object().GetComponentsInChildren(found, true);
    renderers_.assign(found.begin(), found.end());
}

void CarCtrl::Register() {
    // A car wrecked or picked up in its first half second has left the list for good.
    if (Alive() && !caught_) GameManager::Instance()->AddCar(&Object());
}

// A wrecked car has already left the list, and one disabled before Register ran was never on it,
// so RemoveCar has to accept a car it does not hold.
void CarCtrl::OnDisable() {
    if (GameManager* game = GameManager::Existing()) {
        game->RemoveCar(&Object());
    } else {
        engine::Log::Info("对象移除 {}: no game manager holds the car list",
                          engine::ObjectPath(Object()));
    }
}

// The count restarts for a wreck too: one that has counted 3 of its 5 seconds when it comes into
// view stays another 5.
void CarCtrl::OnBecameVisible() {
    isBeLook = true;
    desTime = 0.0f;
}

void CarCtrl::OnBecameInvisible() {
    isBeLook = false;
}

void CarCtrl::WatchRenderers() {
    if (renderers_.empty()) return;  // the object's own renderer hooks say it, if it has one
    bool seen = false;
    for (const engine::Handle<engine::Renderer>& r : renderers_) {
        if (const engine::Renderer* renderer = r.Get(); renderer && renderer->IsVisible()) {
            seen = true;
            break;
        }
    }
    // Only a change reaches the hooks. Calling OnBecameVisible every frame would keep setting
    // desTime to 0, and a wreck in view would never go.
    if (seen == sawRenderer_) return;
    sawRenderer_ = seen;
    if (seen) {
        OnBecameVisible();
    } else {
        OnBecameInvisible();
    }
}

void CarCtrl::BeHeld(bool held) {
    held_ = held;
    desTime = 0.0f;  // counted afresh from the moment it leaves the hand
    if (!held) return;
    caught_ = true;
    pushPending_ = false;  // a wreck's push has no body to move in the hand
    shake_.Kill();         // it would shake the car back to where it stood, in hand space
    if (driver_) driver_->SetEnabled(false);
    if (agent_) {
        agent_->speed = 0.0f;
        agent_->SetEnabled(false);
    }
}

void CarCtrl::OnCollisionEnter(engine::Collision& collision) {
    if (collision.collider) Struck(*collision.collider);
}

void CarCtrl::OnTriggerEnter(engine::Collider& other) {
    Struck(other);
}

void CarCtrl::Struck(const engine::Collider& other) {
    if (!caught_ || held_ || !Alive() || other.isTrigger || other.CompareTag("Player")) return;
    if (!tag_ || !tag_->isFit) return;  // dropped, not thrown
    // Damage equal to the remaining health takes the usual path: 40 - 40 gives 0, the effects come
    // on and Wreck pays its rewards. Alive() then turns later contacts away.
    BeAttack(HP);
}

void CarCtrl::Update() {
    WatchRenderers();
    if (held_) return;  // a car in a hand stays, seen or not, burning or not
    if (isBeLook && Alive()) return;
    desTime += engine::Time::DeltaTime();
    if (desTime < hideTime) return;
    // The group drops its entry while the object still exists. Destroy leaves the object pending
    // for a time, so the component is disabled to keep a further Update from destroying it again.
    if (BornEnemyGroup* group = bornEnemyGroup.Get()) group->RemoveEnemy(&Object());
    GetWorld().Destroy(&Object());
    SetEnabled(false);
}

void CarCtrl::ShowDamage(float ratio) {
    if (!export_) return;
    const auto& effects = export_->Transform().Children();
    for (size_t i = 0; i < 4; ++i) {
        // The thresholds fall from 0.6 to 0, so health 35 of 100 gives 0.35 and lights effects 0
        // and 1 only.
        if (ratio > kEffectAt[i]) continue;
        if (i < effects.size()) {
            effects[i]->Object().SetActive(true);
        } else {
            GetWorld().ReportContent(fmt::format("CarCtrl on \"{}\": \"Export\" has no effect {}",
                                                 engine::ObjectPath(Object()), i),
                                     false);
        }
    }
    if (ratio <= kEffectAt[3]) AudioManager::Instance()->AudioPlayerEffect(SoundType::飞弹爆炸, 1);
}

void CarCtrl::Wreck() {
    if (driver_) driver_->SetEnabled(false);
    if (agent_) {
        agent_->speed = 0.0f;
        agent_->SetEnabled(false);
    }
    if (body_ && !caught_) {
        // Released now, the body takes the push at the next fixed step: a force given while
        // its axes are still frozen would be lost. A car in a hand or thrown gets none: it
        // is held, or flies already.
        body_->constraints = engine::RigidbodyConstraints::kNone;
        pushPending_ = true;
    }
    // The list is left now rather than at removal, so that the wreck cannot be picked from it
    // during the countdown. BeAttack refuses hits at 0 health, which keeps the rewards from being
    // paid twice.
    GameManager* game = GameManager::Instance();
    game->RemoveCar(&Object());
    game->ExpChange(expValue);
    game->CirValeChange(cirmeValue);
}

void CarCtrl::FixedUpdate() {
    if (!pushPending_ || !body_) return;
    pushPending_ = false;
    const engine::Transform& t = Transform();
    const glm::vec3 up = t.Up(), left = -t.Right(), forward = t.Forward();
    // The upward share is at least 1, while the other two may take either sign: a = 10, b = -5, c
    // = 0 pushes 100000 up and 50000 to the right. The point of attack is shifted at random as
    // well, so the car can also spin.
    const float a = engine::Random::Range(1.0f, 20.0f);
    const float b = engine::Random::Range(-20.0f, 20.0f);
    const float c = engine::Random::Range(-20.0f, 20.0f);
    const float a2 = engine::Random::Range(1.0f, 20.0f);
    const float b2 = engine::Random::Range(-20.0f, 20.0f);
    const float c2 = engine::Random::Range(-20.0f, 20.0f);
    body_->AddForceAtPosition((up * a + left * b + forward * c) * kPushScale,
                              t.Position() + up * a2 + left * b2 + forward * c2);
}

void CarCtrl::BeAttack(int damage) {
    if (HP <= 0) return;
    if (isShakeBeattack) {
        engine::ShakeSettings shake;
        shake.strength = glm::vec3(0.5f);
        shake.vibrato = 10;
        shake.randomness = 90.0f;
        shake.fadeOut = true;
        shake_ = engine::Tween::ShakePosition(Object(), 0.1f, shake);
    }
    // HP is not held at 0: 10 - 30 leaves -20, whose negative ratio still passes every threshold,
    // and the tag receives the same -20.
    HP -= damage;
    ShowDamage(static_cast<float>(HP) / static_cast<float>(defcultHP));
    if (HP <= 0) Wreck();
    if (tag_) tag_->helth = HP;
}
