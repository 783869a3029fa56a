/*
 * Drives a hero along two paths. Stick reports go through OnJoystickMove, which sets the
 * animation, cancels lasers, turns the hero and moves the controller; physics steps go through
 * FallDown, which probes the ground and pulls the hero down or sets it on the hit point. They meet
 * in fallDown, which makes a centred stick switch the controller off. Flight arms fallDownAnim,
 * and the first snap afterwards uses it up to play the landing, with IsFire following later.
 */
#include "heroes/player_move_ctrl.h"

#include "core/game_manager.h"
#include "heroes/anim_ctrl.h"
#include "heroes/hero_motion.h"
#include "heroes/hulk_event_ctrl.h"
#include "heroes/move_rules.h"
#include "heroes/player_skill_ctrl_base.h"
#include "platform/anim/animator.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/joystick.h"

namespace {

using BaseMonoManager::GameManager;

// Walls and web targets: the ground probe looks through them.
constexpr int kWallLayer = 8;
// The ground probe starts this far above the hero's feet, so that ground right under them
// is still hit, and its distance is counted from the feet.
constexpr float kProbeLift = 0.5f;

}  // namespace

void DescribeEnum(engine::EnumBuilder<PlayerMoveCtrl::PlayerType>& e) {
    e.Value("HULK", PlayerMoveCtrl::PlayerType::HULK)
        .Value("IRON", PlayerMoveCtrl::PlayerType::IRON)
        .Value("SPRITE", PlayerMoveCtrl::PlayerType::SPRITE);
}

void PlayerMoveCtrl::Start() {
    StartRoutine(HeroMotion::AdTimer(isShiPin, -1));
    GameManager::Instance()->SetPlayer(&Object());
    camera_ = HeroMotion::MainCamera();
    // The hero kind decides which animation controller is looked up; anim_ stays empty if the
    // child is absent, and its users check for that. Only the brute has hulkEvent_, which tells
    // whether it holds something.
    switch (playerType) {
        case PlayerType::HULK:
            anim_ = Object().GetComponentInChildren<HulkAnimCtrl>();
            hulkEvent_ = Object().GetComponentInChildren<HulkEventCtrl>();
            break;
        case PlayerType::IRON:
            anim_ = Object().GetComponentInChildren<IRONAnimCtrl>();
            break;
        case PlayerType::SPRITE:
            anim_ = Object().GetComponentInChildren<SprieAnimCtrl>();
            break;
    }
    HeroMotion::MakeUpright(m_rigidbody.Get());
    if (engine::ui::Joystick* stick = joystick.Get()) {
        subscription_ = stick->Subscribe([this](glm::vec2 input) { OnJoystickMove(input); });
    }
}

void PlayerMoveCtrl::OnDestroy() {
    // Removes the callback that captured this component; a joystick already gone needs nothing.
    if (engine::ui::Joystick* stick = joystick.Get(); stick && subscription_) {
        stick->Unsubscribe(subscription_);
    }
}

void PlayerMoveCtrl::Update() {
    // The ground plane itself.
    glm::vec3 position = Transform().Position();
    // Heights such as 0.15 or -3 both become 0. The second test avoids writing the position again
    // when the hero is already there.
    if (position.y < HeroMove::kGroundPlaneHeight && position.y != 0.0f) {
        position.y = 0.0f;
        Transform().SetPosition(position);
    }
    // The movement joystick reports each frame; the named axes stand in for a scene without.
    if (!joystick) {
        if (std::optional<glm::vec2> report = HeroMotion::AxesReport(GetWorld())) {
            OnJoystickMove(*report);
        }
    }
}

void PlayerMoveCtrl::OnJoystickMove(glm::vec2 input) {
    GameManager* manager = GameManager::Instance();
    engine::CharacterController* mover = controller.Get();
    const bool zero = input.x == 0.0f && input.y == 0.0f;
    // zero comes from the raw reading, before a pause clears the input, so a stick held during a
    // pause gets past this return.
    if ((fallDown || manager->Isdrive()) && zero) {
        // The controller stays off until a report gets past this check and enables it again below.
        if (mover) mover->SetEnabled(false);
        ChangeAnim(0, 0);
        if (manager->Isdrive()) HeroMotion::SetMechSpeed(0);
        return;
    }
    if (manager->GamePause()) input = glm::vec2(0.0f);
    if (mover) mover->SetEnabled(true);

    HeroMove::CtrlState state;
    state.grounded = !mover || mover->IsGrounded();
    state.isFly = isFly;
    state.isFlyCruises = isFlyCruises;
    state.isFlyCruisesSpeed = isFlyCruisesSpeed;
    state.isLoackEnemy = manager->isLoackEnemy;
    const HeroMove::CtrlStep step =
        HeroMove::PlayerMoveCtrlStep(input, state, HeroMotion::AxesOf(camera_));
    m_Move = step.move;
    if (!step.hasInput) {
        // The brute's two extra animation layers trade places: layer 2 has full weight at rest,
        // layer 1 while moving.
        if (playerType == PlayerType::HULK) SetLayerWeights(0, 1);
        if (isFly) {
            glm::vec3 euler = Transform().LocalEulerAngles();
            // A flying hero without input is levelled; yaw and roll stay as they are.
            euler.x = 0;
            Transform().SetLocalEulerAngles(euler);
        }
        ChangeAnim(0, 0);
        return;
    }
    // Moving cancels a running super laser, the mech suit's too.
    manager->SetIsLayzer(false);
    PlayerSkillCtrlBase::StopLaserOf(Object());
    if (engine::SceneObject* suit = manager->IS.Get()) PlayerSkillCtrlBase::StopLaserOf(*suit);
    const bool driving = manager->Isdrive();
    if (step.level == 2) {
        // ChangeAnim has to run before the move below, because for IRON it also sets speedUp,
        // which scales that move.
        ChangeAnim(2, step.dir);
        if (driving) HeroMotion::SetMechSpeed(2);
    } else {
        if (driving) HeroMotion::SetMechSpeed(1);
        ChangeAnim(1, step.dir);
    }
    if (camera_) {
        _cameraForward = camera_->Forward();
        _cameraRight = camera_->Right();
        m_CamForward = step.camForward;
    }
    // Climbing blocks both the turn and the move, while driving blocks only the turn.
    if (step.face && !isClimbing && !driving) HeroMotion::TurnToward(Transform(), *step.face);
    if (!isClimbing && mover) mover->Move(m_Move * speed * speedUp * engine::Time::DeltaTime());
    if (playerType == PlayerType::HULK) SetLayerWeights(1, 0);
}

void PlayerMoveCtrl::ChangeAnim(float moveSpedd, float dir) {
    BaseAnimCtrl* anim = anim_.Get();
    // HULK and IRON work with a whole level, so a fraction would be cut off; SPRITE passes the
    // value on as it is.
    const int level = static_cast<int>(moveSpedd);
    switch (playerType) {
        case PlayerType::HULK:
            if (anim) {
                const HulkEventCtrl* fights = hulkEvent_.Get();
                anim->SetAnim("Speed", HeroMove::HulkSpeed(level, fights && fights->Held()));
            }
            break;
        case PlayerType::IRON: {
            const HeroMove::IronAnim values = HeroMove::IronChangeAnim(level, dir, isFly);
            // For IRON the configured speedUp is overwritten on each call: 3 straight ahead, back
            // or at rest, 1.5 for other directions. The other kinds keep the configured value.
            speedUp = values.speedUp;
            if (anim) {
                anim->SetAnim("Speed", values.speed);
                anim->SetAnim("MoveDir", values.moveDir);
            }
            break;
        }
        case PlayerType::SPRITE:
            if (anim) anim->SetAnim("Speed", moveSpedd);
            break;
    }
}

void PlayerMoveCtrl::FixedUpdate() {
    FallDown();
}

void PlayerMoveCtrl::FallDown() {
    engine::Rigidbody* body = m_rigidbody.Get();
    if (isFly) {
        if (body) {
            body->useGravity = false;
            // Zeroed every physics step, so no falling speed from before take-off carries into the
            // flight.
            body->SetVelocity(glm::vec3(0.0f));
        }
        fallDown = false;
        // Arms the landing for the first snap after the flight ends.
        fallDownAnim = true;
        return;
    }
    const glm::vec3 origin = Transform().Position() + glm::vec3(0.0f, kProbeLift, 0.0f);
    const engine::RaycastHit* ground = HeroMotion::HitBelow(
        GetWorld(), Object(), origin, engine::LayerMask::AllExcept(kWallLayer), groundHits_);
    // With nothing below, fallDown keeps its last value and the body is left alone.
    if (!ground) return;
    // Takes the lift off again: a hit at 3.5 is 3 below the feet and still snaps, while one at 3.6
    // makes the hero fall.
    const float distance = ground->distance - kProbeLift;
    switch (HeroMove::KeepOnGround(distance)) {
        case HeroMove::GroundAction::None:
            return;
        case HeroMove::GroundAction::Fall:
            fallDown = true;
            if (body) {
                body->AddForce({0.0f, -static_cast<float>(falldownspeed), 0.0f});
                // Keeps a long drop from gaining speed without end: past 135 downwards, the
                // velocity goes back to 130.
                body->SetVelocity(HeroMove::ClampFall(body->Velocity()));
            }
            return;
        case HeroMove::GroundAction::Snap:
            // Snapping reaches down 3 units, so a hero stepping off a ledge 2 units high lands at
            // its foot at once instead of falling.
            Transform().SetPosition(ground->point);
            if (body) body->SetVelocity(glm::vec3(0.0f));
            fallDown = false;
            if (fallDownAnim) {
                // Coming down from flight: attacks lock, the landing smash and clip play,
                // and IsFire follows in 2 s.
                auto* skills = Object().GetComponentInChildren<PlayerSkillCtrlBase>();
                if (skills) {
                    skills->lockFit = true;
                    // The returned effect is kept so that IsFire can move it to the hero later.
                    hitGo = skills->FallDown();
                }
                // Later steps on the ground snap too; clearing the flag lets the landing play once
                // per flight.
                fallDownAnim = false;
                if (auto* iron = Object().GetComponentInChildren<IRONAnimCtrl>()) {
                    iron->SetAnim("JumpDown");
                }
                Invoke("IsFire", 2.0f);
            }
            return;
    }
}

void PlayerMoveCtrl::IsFire() {
    // The handle is empty when the landing gave no effect, and the position used is where the hero
    // stands now, not where it landed.
    if (engine::SceneObject* effect = hitGo.Get()) {
        effect->Transform().SetPosition(Transform().Position());
    }
    if (auto* skills = Object().GetComponentInChildren<PlayerSkillCtrlBase>()) {
        // Attacks unlock only if the hero is not falling at this moment; otherwise the lock stays.
        skills->lockFit = fallDown;
    }
}

void PlayerMoveCtrl::SetLayerWeights(float layer1, float layer2) {
    // Does nothing for a hero whose animation controller was not found.
    if (BaseAnimCtrl* anim = anim_.Get()) {
        anim->SetLayerWeight(1, layer1);
        anim->SetLayerWeight(2, layer2);
    }
}

void PlayerMoveCtrl::Describe(engine::TypeBuilder<PlayerMoveCtrl>& t) {
    t.Name("PlayerMoveCtrl");
    t.Field("speedUp", &PlayerMoveCtrl::speedUp)
        .Field("speed", &PlayerMoveCtrl::speed)
        .Field("isFlyCruisesSpeed", &PlayerMoveCtrl::isFlyCruisesSpeed)
        .Field("playerType", &PlayerMoveCtrl::playerType)
        .Field("isClimbing", &PlayerMoveCtrl::isClimbing)
        .Field("falldownspeed", &PlayerMoveCtrl::falldownspeed)
        .Range(0, 1000);
    // All three references may be missing, which is why the code above tests each before use.
    t.Sibling(&PlayerMoveCtrl::controller)
        .Optional()
        .Sibling(&PlayerMoveCtrl::m_rigidbody)
        .Optional()
        .Named("joystick", &PlayerMoveCtrl::joystick, "JoystickMove")
        .Optional();
    // FallDown schedules IsFire by name, so the string registered for it and the one given to
    // Invoke must stay the same.
    t.Method("OnFitFlyClick", &PlayerMoveCtrl::OnFitFlyClick)
        .Method("OnCloseFlyClick", &PlayerMoveCtrl::OnCloseFlyClick)
        .Method("IsFire", &PlayerMoveCtrl::IsFire)
        .Method("OffFire", &PlayerMoveCtrl::OffFire);
}
