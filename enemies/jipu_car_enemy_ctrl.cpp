/*
 * Turns the armoured car to the hero and runs its gun as a cycle of single shots. FitPlayer starts
 * the Shot routine when the hero's distance is in the band and isFitPlayer is clear. Shot holds
 * that flag from its start until its damage has landed, which keeps one shot from starting over
 * another.
 */
#include "enemies/jipu_car_enemy_ctrl.h"

#include <cmath>

#include "core/audio_manager.h"
#include "core/game_manager.h"
#include "core/pos_swich.h"
#include "enemies/ground_pos_move.h"
#include "platform/engine/random.h"
#include "platform/engine/scene_object.h"

namespace {

using BaseMonoManager::AudioManager;
using BaseMonoManager::GameManager;
constexpr float kTurnSeconds = 0.4f;

}  // namespace

void JiPuCarEnemyCtrl::Describe(engine::TypeBuilder<JiPuCarEnemyCtrl>& t) {
    t.Name("JiPuCarEnemyCtrl").Base<VehicleEnemyCtrl>();
    t.Field("fitCtrl", &JiPuCarEnemyCtrl::fitCtrl)
        .Field("fitCtrlPath", &JiPuCarEnemyCtrl::fitCtrlPath);
    t.Method("FitPlayer", &JiPuCarEnemyCtrl::FitPlayer);
}

void JiPuCarEnemyCtrl::RegisterWith(GroundPosMove& mover) {
    mover.SetJiPuCarDefacult(this);
}

void JiPuCarEnemyCtrl::Awake() {
    Resolve(fitCtrl, fitCtrlPath, "fitCtrlPath");
}

void JiPuCarEnemyCtrl::FitPlayer(float) {
    engine::SceneObject* hero = ChasedHero();
    Tools::PosSwich::RotationAt(&Object(), hero, kTurnSeconds);
    if (InBand(HeroDistance())) {
        if (!isFitPlayer) shot_ = StartRoutine(Shot());
        // The gun's sound keeps pace with the driver's ticks while the hero stays in range.
        if (AudioManager* audio = AudioManager::Instance()) {
            audio->AudioPlayerEffect(SoundType::装甲车开炮, 2);
        }
    } else if (engine::SceneObject* fire = GunFire()) {
        // Leaving the band only switches the effect off: a Shot already waiting runs on and still
        // lands its damage, since it does not check the band again.
        fire->SetActive(false);
    }
}

engine::Routine JiPuCarEnemyCtrl::Shot() {
    isFitPlayer = true;
    if (engine::SceneObject* fire = GunFire()) {
        if (const engine::SceneObject* hero = ChasedHero()) {
            fire->Transform().LookAt(hero->Transform().Position());
        }
        fire->SetActive(true);
    }
    co_await engine::Wait(fitFrequency);
    const float damage = engine::Random::Range(fitDamageArea.x, fitDamageArea.y);
    // Rounds to the nearest whole number instead of cutting off: a roll of 7.6 costs 8, not 7.
    GameManager::Instance()->HPChange(static_cast<int>(std::lround(damage)));
    isFitPlayer = false;
    if (engine::SceneObject* fire = GunFire()) fire->SetActive(false);
}
