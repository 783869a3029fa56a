/*
 * Runs the floating HP bar purely through its scale and settles the pay for a kill. CaptureBlood
 * has to come before BloodShow, because the fill is measured against defaultHp and the grow-in
 * ends at _bloodScale. Each BloodShow replaces the pending HideBlood, so the bar shrinks once no
 * hit has come for _bloodhideTime.
 */
#include "enemies/blood_bar_enemy.h"

#include "core/audio_manager.h"
#include "core/game_manager.h"
#include "enemies/ground_pos_move.h"
#include "platform/engine/scene_object.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/tween/tween.h"

namespace {

using BaseMonoManager::AudioManager;
using BaseMonoManager::GameManager;

bool IsZero(const glm::vec3& v) {
    return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f;
}

}  // namespace

void BloodBarEnemy::CaptureBlood() {
    defaultHp = HP;
    if (engine::SceneObject* bar = hpCube.Get()) {
        // A second enable finds the bar hidden; its authored scale is the one kept.
        if (!IsZero(bar->Transform().LocalScale())) _bloodScale = bar->Transform().LocalScale();
        bar->Transform().SetLocalScale(glm::vec3(0.0f));
    }
}

void BloodBarEnemy::BloodShow() {
    engine::SceneObject* bar = hpCube.Get();
    if (!bar) return;
    const auto& parts = bar->Transform().Children();
    if (!parts.empty() && defaultHp > 0) {
        engine::Transform& fill = *parts.front();
        glm::vec3 scale = fill.LocalScale();
        // Full health is an x scale of 100: HP 5 of defaultHp 20 gives 25. The casts keep integer
        // division from cutting that to 0.
        scale.x = 100.0f * static_cast<float>(HP) / static_cast<float>(defaultHp);
        fill.SetLocalScale(scale);
    }
    // A zero scale marks the bar as hidden; one already showing is not grown again.
    if (IsZero(bar->Transform().LocalScale())) {
        engine::Tween::Scale(*bar, _bloodScale, _bloodInvokeTime);
    }
    if (hideBlood_) StopRoutine(hideBlood_);
    hideBlood_ = StartRoutine(HideBlood());
}

engine::Routine BloodBarEnemy::HideBlood() {
    co_await engine::Wait(_bloodhideTime);
    // Looked up after the wait, since the bar may have gone in the meantime.
    engine::SceneObject* bar = hpCube.Get();
    if (!bar || _bloodDoMoving) co_return;
    _bloodDoMoving = true;
    // The tween can outlast the enemy, so its callback holds a handle and checks it.
    engine::Handle<BloodBarEnemy> self(this);
    engine::Tween::Scale(*bar, glm::vec3(0.0f), _bloodLoseTime).OnComplete([self] {
        if (BloodBarEnemy* enemy = self.Get()) enemy->_bloodDoMoving = false;
    });
}

engine::SceneObject* BloodBarEnemy::ChasedHero() const {
    const GroundPosMove* mover = GetComponent<GroundPosMove>();
    engine::SceneObject* hero = mover ? mover->target.Get() : nullptr;
    return hero ? hero : GameManager::Instance()->Player();
}

// Has no guard against a second call, which would pay and count the kill again; callers must use
// it once per death.
void BloodBarEnemy::PayDeath() {
    if (engine::NavMeshAgent* agent = GetComponent<engine::NavMeshAgent>()) {
        agent->SetDestination(Transform().Position());
    }
    GameManager& game = *GameManager::Instance();
    game.ExpChange(expValue);
    game.CirValeChange(cirValue);
    game.AddKill();
    if (AudioManager* audio = AudioManager::Instance()) audio->AudioPlayerEffect(SoundType::DIE);
}
