/*
 * Runs a soldier from being enabled to its removal: it attacks the chased hero, takes damage and
 * dies. FitPlayer tests the distance and either starts the timed Shot routine or, with
 * fitWithAnim, leaves the hit to FitCallBack; both routes end in Hit. BeAttack and BeAttackCar
 * lower HP and call Die once it is used up. HP, isFitPlayer and shot_ tie these together: HP at 0
 * blocks further damage and animation hits, and isFitPlayer keeps shots from overlapping.
 */
#include "enemies/sliode_enemy_ctrl.h"

#include <cmath>

#include "core/audio_manager.h"
#include "core/game_manager.h"
#include "core/pos_swich.h"
#include "enemies/artical_tag.h"
#include "enemies/born_enemy_group.h"
#include "enemies/born_enemy_system.h"
#include "enemies/ground_pos_move.h"
#include "enemies/soldier_enemy_anim_ctrl.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/world.h"
#include "platform/nav/nav_mesh_agent.h"

namespace {

using BaseMonoManager::AudioManager;
using BaseMonoManager::GameManager;
constexpr int kCarDamage = 100000;
constexpr float kCorpseSeconds = 1.0f;
constexpr const char* kCoinTemplate = "PreFabs/Money";

}  // namespace

void SliodeEnemyCtrl::Describe(engine::TypeBuilder<SliodeEnemyCtrl>& t) {
    t.Name("SliodeEnemyCtrl").Base<BloodBarEnemy>();
    t.Field("fitArea", &SliodeEnemyCtrl::fitArea)
        .Field("fitDamageArea", &SliodeEnemyCtrl::fitDamageArea)
        .Field("fitFrequency", &SliodeEnemyCtrl::fitFrequency)
        .Range(0, 3600)
        .Field("fitWithAnim", &SliodeEnemyCtrl::fitWithAnim)
        .Field("fitCtrl", &SliodeEnemyCtrl::fitCtrl)
        .Field("fitType", &SliodeEnemyCtrl::fitType)
        .Field("bornEnemyGroup", &SliodeEnemyCtrl::bornEnemyGroup)
        .Field("bornEnemySystem", &SliodeEnemyCtrl::bornEnemySystem);
    t.Method("BeAttack", &SliodeEnemyCtrl::BeAttack)
        .Method("BeAttackCar", &SliodeEnemyCtrl::BeAttackCar)
        .Method("FitCallBack", &SliodeEnemyCtrl::FitCallBack)
        .Method("FitPlayer", &SliodeEnemyCtrl::FitPlayer)
        .Method("Die", &SliodeEnemyCtrl::Die);
}

GroundPosMove* SliodeEnemyCtrl::Mover() const {
    return GetComponent<GroundPosMove>();
}

SoldierEnemyAnimCtrl* SliodeEnemyCtrl::Anim() const {
    return GetComponent<SoldierEnemyAnimCtrl>();
}

void SliodeEnemyCtrl::SetInfo(BornEnemyGroup* group) {
    bornEnemyGroup = group;
}

void SliodeEnemyCtrl::SetInfo(BornEnemySystem* system) {
    bornEnemySystem = system;
}

void SliodeEnemyCtrl::OnEnable() {
    CaptureBlood();
    SoldierEnemyAnimCtrl* anim = Anim();
    // The mover gets the animator pointer as it is, so it is null when the soldier has no
    // SoldierEnemyAnimCtrl.
    if (GroundPosMove* mover = Mover()) mover->SetSoldierDefacult(anim, this);
    if (anim) anim->ChangeAnimator(EnemyStatusType::IDLE, 1);
}

// Disabling a soldier ends it: it leaves its lists now and is destroyed after kCorpseSeconds,
// unless a destroy is already pending.
void SliodeEnemyCtrl::OnDisable() {
    LeaveSpawners();
    if (!Object().IsDestroyPending()) GetWorld().Destroy(&Object(), kCorpseSeconds);
}

void SliodeEnemyCtrl::OnDestroy() {
    LeaveSpawners();
}

// Die, OnDisable and OnDestroy all come through here, so RemoveEnemy can be called several times
// for one object and has to accept one already taken out.
void SliodeEnemyCtrl::LeaveSpawners() {
    if (BornEnemyGroup* group = bornEnemyGroup.Get()) group->RemoveEnemy(&Object());
    if (BornEnemySystem* system = bornEnemySystem.Get()) system->RemoveEnemy(&Object());
}

void SliodeEnemyCtrl::FitPlayer(float speed) {
    const engine::SceneObject* hero = ChasedHero();
    SoldierEnemyAnimCtrl* anim = Anim();
    // Without a hero the distance is set just past the band, 6 for the default fitArea of 3 to 5,
    // so the attack branch cannot be taken.
    const float d = hero ? glm::distance(hero->Transform().Position(), Transform().Position())
                         : fitArea.y + 1.0f;
    if (d >= fitArea.x && d <= fitArea.y) {
        // A moving soldier uses attack index 3, a standing one fitType. Out of the band the index
        // goes back to 0.
        if (anim) anim->ChangeAnimator(EnemyStatusType::ATTACK, speed != 0.0f ? 3 : fitType);
        if (fitWithAnim) return;
        // This is called tick after tick during a chase, so without the flag one attack would
        // start many overlapping shots.
        if (!isFitPlayer) shot_ = StartRoutine(Shot());
    } else if (anim) {
        anim->ChangeAnimator(EnemyStatusType::ATTACK, 0);
    }
}

void SliodeEnemyCtrl::SetEmitter(bool active) {
    if (engine::SceneObject* emitter = fitCtrl.Get()) emitter->SetActive(active);
}

// The flag and the emitter stay on for the whole wait, and the hit comes at its end. The distance
// is not tested again, so a shot once begun lands unless Die stops it. With fitFrequency 1 a hero
// who stays in the band is hit about once a second.
engine::Routine SliodeEnemyCtrl::Shot() {
    isFitPlayer = true;
    if (engine::SceneObject* emitter = fitCtrl.Get()) {
        if (const engine::SceneObject* hero = GameManager::Instance()->Player()) {
            emitter->Transform().LookAt(hero->Transform().Position());
        }
        emitter->SetActive(true);
    }
    co_await engine::Wait(fitFrequency);
    Hit();
    isFitPlayer = false;
    SetEmitter(false);
}

int SliodeEnemyCtrl::ShotDamage() const {
    // With the default 5 to 10, a roll of 7.5 gives 8 and 5.4 gives 5. Both ends come up about
    // half as often as the numbers between them, since only half a unit of the range rounds to
    // each.
    return static_cast<int>(std::lround(engine::Random::Range(fitDamageArea.x, fitDamageArea.y)));
}

void SliodeEnemyCtrl::Hit() {
    if (engine::SceneObject* facing = ChasedHero()) Tools::PosSwich::RotationAt(&Object(), facing);
    GameManager::Instance()->HPChange(ShotDamage());
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->AudioPlayerEffect(SoundType::普通敌人攻击, 1);
    }
}

void SliodeEnemyCtrl::FitCallBack() {
    // In timed mode Shot already deals the damage, so acting on the event too would hit twice. The
    // HP test matters because the body stays for kCorpseSeconds and its animation can still send
    // events.
    if (!fitWithAnim || HP <= 0) return;
    Hit();
}

void SliodeEnemyCtrl::BeAttack(int damage) {
    // A body awaiting removal can still be hit; returning here keeps Die from paying and dropping
    // coins a second time.
    if (HP <= 0) return;
    HP -= damage;
    ArticalTag* tag = GetComponent<ArticalTag>();
    if (HP <= 0) {
        // Clamped before the tag and the bar read it: 10 HP less 25 damage is -15, and both get 0.
        HP = 0;
        if (tag) tag->helth = HP;
        BloodShow();
        Die();
        return;
    }
    if (GroundPosMove* mover = Mover()) mover->BeAttack();
    BloodShow();
    if (tag) tag->helth = HP;
}

void SliodeEnemyCtrl::BeAttackCar() {
    if (HP <= 0) return;
    HP -= kCarDamage;
    // Only a soldier with more than 100000 HP gets past this. One with 100 HP drops to -99900 and
    // dies, and its bar is hidden instead of redrawn.
    if (HP > 0) {
        if (GroundPosMove* mover = Mover()) mover->BeAttack();
        BloodShow();
        if (ArticalTag* tag = GetComponent<ArticalTag>()) tag->helth = HP;
        return;
    }
    if (ArticalTag* tag = GetComponent<ArticalTag>()) tag->helth = HP;
    Die();
    LeaveSpawners();
    if (engine::SceneObject* bar = hpCube.Get()) bar->SetActive(false);
}

void SliodeEnemyCtrl::Die() {
    if (shot_) StopRoutine(shot_);  // a dead soldier's shot does not land
    // Stopping the routine skips the end of Shot, so the flag and the emitter it would have reset
    // are reset here.
    isFitPlayer = false;
    SetEmitter(false);
    if (SoldierEnemyAnimCtrl* anim = Anim()) anim->SetAnimtorParametar("DieType", 1);
    LeaveSpawners();
    // The delay keeps the object alive for the two calls below; DropCoins still reads its
    // transform.
    GetWorld().Destroy(&Object(), kCorpseSeconds);
    PayDeath();
    DropCoins();
}

void SliodeEnemyCtrl::DropCoins() {
    engine::World& world = GetWorld();
    // Coins are optional content: without their template (the engine names it once) a kill
    // drops none.
    const bool haveCoin = world.LoadTemplate(kCoinTemplate) != nullptr;
    const engine::Transform& at = Transform();
    for (int i = 0; i < 2; ++i) {
        // Each coin appears 1 above the soldier and up to 1 away along its forward and right axes,
        // rolled separately so that the two rarely coincide.
        const glm::vec3 point = at.Position() + glm::vec3(0, 1, 0) +
                                engine::Random::Range(-1.0f, 1.0f) * at.Forward() +
                                engine::Random::Range(-1.0f, 1.0f) * at.Right();
        engine::Log::Info("生成金币");
        if (haveCoin) world.Instantiate(kCoinTemplate, point, glm::quat(1, 0, 0, 0));
    }
}
