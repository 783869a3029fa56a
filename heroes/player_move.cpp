/*
 * Turns each stick report into one step of the hero. Reports come from the subscribed joystick, or
 * from Update when there is none, and OnJoystickMove passes them with the current state to
 * PlayerMoveStep, then applies the result to the animator, the heading and the character
 * controller. MoveFly moves nothing itself: it stores flayY for the next report to use. Start must
 * have found the camera and animator before those parts take effect.
 */
#include "heroes/player_move.h"

#include "core/audio_manager.h"
#include "core/game_manager.h"
#include "heroes/hero_motion.h"
#include "heroes/move_rules.h"
#include "heroes/player_skill_ctrl_base.h"
#include "platform/anim/animator.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/rigidbody.h"
#include "platform/tween/tween.h"
#include "platform/ui/joystick.h"

namespace {

using BaseMonoManager::GameManager;

// The flying hero's ground for its height floor.
constexpr int kFlightFloorLayer = 7;
// Within this height over that ground a flying hero cannot sink.
constexpr float kFlightFloor = 2.0f;

}  // namespace

void PlayerMove::Awake() {
    GameManager* manager = GameManager::Instance();
    manager->InitGame();
    auto& achievements = manager->Vars().achievementInfos;
    // Creating the hero is enough to finish the first achievement.
    if (!achievements.empty()) achievements[0].isFinish = true;
}

void PlayerMove::OnEnable() {
    // Also runs when the hero is enabled again, which makes it the current player once more.
    GameManager::Instance()->SetPlayer(&Object());
}

void PlayerMove::Start() {
    playerAnim = Object().GetComponentInChildren<engine::Animator>();
    BaseMonoManager::AudioManager::Instance()->PlayBgAudio(SoundType::BG);
    GameManager::Instance()->SetPlayer(&Object());
    camera_ = HeroMotion::MainCamera();
    HeroMotion::MakeUpright(m_rigidbody.Get());
    StartRoutine(HeroMotion::AdTimer(isShiPin, 1));
    if (engine::ui::Joystick* stick = joystick.Get()) {
        subscription_ = stick->Subscribe([this](glm::vec2 input) { OnJoystickMove(input); });
    }
}

void PlayerMove::OnDestroy() {
    // The subscribed callback holds this component's pointer, so it must be removed before the
    // component goes. The joystick may already be gone, and subscription_ is 0 if none was made.
    if (engine::ui::Joystick* stick = joystick.Get(); stick && subscription_) {
        stick->Unsubscribe(subscription_);
    }
}

void PlayerMove::Update() {
    // With a joystick the subscription delivers the reports; reading the axes as well would move
    // the hero twice.
    if (joystick) return;
    // The movement joystick reports each frame; the named axes stand in for a scene without.
    if (std::optional<glm::vec2> report = HeroMotion::AxesReport(GetWorld())) {
        OnJoystickMove(*report);
    }
}

void PlayerMove::OnJoystickMove(glm::vec2 input) {
    // The input is cleared rather than the step skipped, so idle animation values are still set,
    // and a flying or gliding hero keeps moving.
    if (lockMove) input = glm::vec2(0.0f);
    GameManager* manager = GameManager::Instance();
    engine::CharacterController* mover = controller.Get();
    HeroMove::PlayerState state;
    // Without a controller the hero counts as grounded and gets no downward pull.
    state.grounded = !mover || mover->IsGrounded();
    state.isFly = isFly;
    state.isGloding = isGloding;
    state.glodingSpeed = glodingSpeed;
    state.flayY = flayY;
    state.speed = speed;
    state.heroUp = Transform().Up();
    const HeroMove::PlayerStep step =
        HeroMove::PlayerMoveStep(input, state, HeroMotion::AxesOf(camera_));
    m_Move = step.move;
    SetAnim("MoveDir", step.moveDir);
    SetAnim("Speed", step.speedParam);
    const bool driving = manager->Isdrive();
    if (!step.moves) {
        if (manager->IsLayzer()) {
            // Standing still during the super laser levels the pitch and keeps the other two
            // angles.
            glm::vec3 euler = Transform().LocalEulerAngles();
            euler.x = 0;
            Transform().SetLocalEulerAngles(euler);
        }
        if (driving) HeroMotion::SetMechSpeed(0);
        return;
    }
    // Moving cancels a running super laser.
    if (manager->IsLayzer()) PlayerSkillCtrlBase::StopLaserOf(Object());
    if (camera_) {
        _cameraForward = camera_->Forward();
        _cameraRight = camera_->Right();
        m_CamForward = step.camForward;
    }
    if (step.face) HeroMotion::TurnToward(Transform(), *step.face);
    if (step.faceCameraPoint && camera_) {
        // TurnToward takes a direction, so the hero's own position is subtracted from the point
        // ahead of the camera.
        HeroMotion::TurnToward(Transform(), camera_->Position() + camera_->Forward() * 100.0f -
                                                Transform().Position());
    }
    // With the default speed and speedDefcult of 5 each, a move of length 1 covers 25 units a
    // second.
    if (mover) mover->Move(m_Move * speed * speedDefcult * engine::Time::DeltaTime());
    if (driving) HeroMotion::SetMechSpeed(1);
}

void PlayerMove::MoveFly(float h) {
    const engine::RaycastHit* floor =
        HeroMotion::HitBelow(GetWorld(), Object(), Transform().Position(),
                             engine::LayerMask::Only(kFlightFloorLayer), hits_);
    // Only sinking is refused: at 1.5 units up, -1 becomes 0 while 1 passes. With no ground found,
    // the input is kept.
    if (floor && floor->distance < kFlightFloor && h < 0) h = 0;
    flayY = h;
}

void PlayerMove::OnFitFlyClick() {
    GameManager* manager = GameManager::Instance();
    manager->SetIsFly(!manager->IsFly());
    // Landing ends here; only taking off gets the lift.
    if (!manager->IsFly()) return;
    engine::Tween::LocalMoveAxis(Object(), engine::TweenAxis::Y,
                                 Transform().LocalPosition().y + 1.0f, 0.2f);
}

void PlayerMove::IsFire() {
    engine::SceneObject* crack = nullptr;
    for (engine::Transform* child : Transform().Children()) {
        // Only direct children are searched, and the last match wins.
        if (child->Object().Name() == "FX_GroundCrack") crack = &child->Object();
    }
    if (!crack) return;
    // The effect may still be active, so it is switched off first to make switching it on start it
    // anew.
    crack->SetActive(false);
    crack->SetActive(true);
}

void PlayerMove::SetAnim(const char* name, float value) {
    if (engine::Animator* animator = playerAnim.Get()) animator->SetFloat(name, value);
}

void PlayerMove::Describe(engine::TypeBuilder<PlayerMove>& t) {
    t.Name("PlayerMove");
    t.Field("speedDefcult", &PlayerMove::speedDefcult)
        .Field("speed", &PlayerMove::speed)
        .Field("glodingSpeed", &PlayerMove::glodingSpeed)
        .Field("joystick", &PlayerMove::joystick);
    t.Sibling(&PlayerMove::controller).Optional().Sibling(&PlayerMove::m_rigidbody).Optional();
    t.Method("MoveFly", &PlayerMove::MoveFly)
        .Method("OnFitFlyClick", &PlayerMove::OnFitFlyClick)
        .Method("IsFire", &PlayerMove::IsFire)
        .Method("OffFire", &PlayerMove::OffFire);
}
