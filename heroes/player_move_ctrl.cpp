#include "heroes/player_move_ctrl.h"

#include <glm/geometric.hpp>

#include "ads/ads_bridge.h"
#include "core/game_manager.h"
#include "core/pos_swich.h"
#include "heroes/anim_ctrl.h"
#include "heroes/move_rules.h"
#include "platform/anim/animator.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/input/input.hpp"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/components/camera.h"
#include "platform/ui/joystick.h"

namespace {

using BaseMonoManager::GameManager;

// Frozen X and Z position and every rotation: physics moves the hero's body in Y only.
constexpr int kUprightInY = 122;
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
    StartRoutine(LookAudio());
    GameManager::Instance()->SetPlayer(&Object());
    if (engine::Camera* main = engine::Camera::Main()) camera_ = &main->Transform();
    switch (playerType) {
        case PlayerType::HULK:
            anim_ = Object().GetComponentInChildren<HulkAnimCtrl>();
            break;
        case PlayerType::IRON:
            anim_ = Object().GetComponentInChildren<IRONAnimCtrl>();
            break;
        case PlayerType::SPRITE:
            anim_ = Object().GetComponentInChildren<SprieAnimCtrl>();
            break;
    }
    if (engine::Rigidbody* body = m_rigidbody.Get()) {
        body->useGravity = false;
        body->constraints = kUprightInY;
    }
    if (engine::ui::Joystick* stick = joystick.Get()) {
        subscription_ = stick->Subscribe([this](glm::vec2 input) { OnJoystickMove(input); });
    }
}

void PlayerMoveCtrl::OnDestroy() {
    if (engine::ui::Joystick* stick = joystick.Get(); stick && subscription_) {
        stick->Unsubscribe(subscription_);
    }
}

void PlayerMoveCtrl::Update() {
    // The ground plane itself.
    glm::vec3 position = Transform().Position();
    if (position.y < HeroMove::kGroundPlaneHeight && position.y != 0.0f) {
        position.y = 0.0f;
        Transform().SetPosition(position);
    }
    // The movement joystick reports each frame; the named axes stand in for a scene without.
    if (!joystick) {
        if (engine::Input* input = GetWorld().GetService<engine::Input>()) {
            OnJoystickMove({input->GetAxis(engine::InputAxis::Horizontal),
                            input->GetAxis(engine::InputAxis::Vertical)});
        }
    }
}

void PlayerMoveCtrl::OnJoystickMove(glm::vec2 input) {
    GameManager* manager = GameManager::Instance();
    engine::CharacterController* mover = controller.Get();
    const bool zero = input.x == 0.0f && input.y == 0.0f;
    if ((fallDown || manager->Isdrive()) && zero) {
        if (mover) mover->SetEnabled(false);
        ChangeAnim(0, 0);
        if (manager->Isdrive()) SetMechSpeed(0);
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
    const HeroMove::MoveAxes axes =
        camera_ ? HeroMove::MoveAxes::Camera(camera_->Forward(), camera_->Right(), camera_->Up())
                : HeroMove::MoveAxes{};
    const HeroMove::CtrlStep step = HeroMove::PlayerMoveCtrlStep(input, state, axes);
    m_Move = step.move;
    if (!step.hasInput) {
        if (playerType == PlayerType::HULK) SetLayerWeights(0, 1);
        if (isFly) {
            glm::vec3 euler = Transform().LocalEulerAngles();
            euler.x = 0;
            Transform().SetLocalEulerAngles(euler);
        }
        ChangeAnim(0, 0);
        return;
    }
    // Moving cancels a running super laser.
    manager->SetIsLayzer(false);
    const bool driving = manager->Isdrive();
    if (step.level == 2) {
        ChangeAnim(2, step.dir);
        if (driving) SetMechSpeed(2);
    } else {
        if (driving) SetMechSpeed(1);
        ChangeAnim(1, step.dir);
    }
    if (camera_) {
        _cameraForward = camera_->Forward();
        _cameraRight = camera_->Right();
        m_CamForward = step.camForward;
    }
    if (step.face && !isClimbing && !driving) TurnToward(*step.face);
    if (!isClimbing && mover) mover->Move(m_Move * speed * speedUp * engine::Time::DeltaTime());
    if (playerType == PlayerType::HULK) SetLayerWeights(1, 0);
}

void PlayerMoveCtrl::ChangeAnim(float moveSpedd, float dir) {
    BaseAnimCtrl* anim = anim_.Get();
    const int level = static_cast<int>(moveSpedd);
    switch (playerType) {
        case PlayerType::HULK:
            // Nothing in the brute's hands yet: its grab sensor arrives with its combat.
            if (anim) anim->SetAnim("Speed", HeroMove::HulkSpeed(level, false));
            break;
        case PlayerType::IRON: {
            const HeroMove::IronAnim values = HeroMove::IronChangeAnim(level, dir, isFly);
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
            body->SetVelocity(glm::vec3(0.0f));
        }
        fallDown = false;
        fallDownAnim = true;
        return;
    }
    const glm::vec3 feet = Transform().Position();
    const glm::vec3 origin = feet + glm::vec3(0.0f, kProbeLift, 0.0f);
    engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(GetWorld());
    physics.RaycastAll(origin, {0.0f, -1.0f, 0.0f}, groundHits_, engine::kInfiniteDistance,
                       engine::LayerMask::AllExcept(kWallLayer), engine::QueryTriggers::Ignore);
    const engine::RaycastHit* ground = nullptr;
    for (const engine::RaycastHit& hit : groundHits_) {
        // The hero's own capsule is not its ground.
        if (hit.collider && &hit.collider->Object() != &Object()) {
            ground = &hit;
            break;
        }
    }
    if (!ground) return;
    const float distance = ground->distance - kProbeLift;
    switch (HeroMove::KeepOnGround(distance)) {
        case HeroMove::GroundAction::None:
            return;
        case HeroMove::GroundAction::Fall:
            fallDown = true;
            if (body) {
                body->AddForce({0.0f, -static_cast<float>(falldownspeed), 0.0f});
                body->SetVelocity(HeroMove::ClampFall(body->Velocity()));
            }
            return;
        case HeroMove::GroundAction::Snap:
            Transform().SetPosition(ground->point);
            if (body) body->SetVelocity(glm::vec3(0.0f));
            fallDown = false;
            if (fallDownAnim) {
                // Coming down from flight: the landing plays, and IsFire follows in 2 s.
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
    if (engine::SceneObject* effect = hitGo.Get()) {
        effect->Transform().SetPosition(Transform().Position());
    }
}

void PlayerMoveCtrl::SetMechSpeed(int value) {
    engine::SceneObject* mech = GameManager::Instance()->IS.Get();
    if (!mech) return;
    if (auto* animator = mech->GetComponentInChildren<engine::Animator>()) {
        animator->SetInteger("Speed", value);
    }
}

void PlayerMoveCtrl::SetLayerWeights(float layer1, float layer2) {
    if (BaseAnimCtrl* anim = anim_.Get()) {
        anim->SetLayerWeight(1, layer1);
        anim->SetLayerWeight(2, layer2);
    }
}

void PlayerMoveCtrl::TurnToward(const glm::vec3& direction) {
    glm::vec3 euler = Transform().EulerAngles();
    euler.y = Tools::PosSwich::YawOf(direction, euler.y);
    Transform().SetEulerAngles(euler);
}

engine::Routine PlayerMoveCtrl::LookAudio() {
    while (true) {
        co_await engine::Wait(60.0f);
        isShiPin = false;
        AdsBridge::Instance()->ADSInterstitialShow("无");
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
    t.Sibling(&PlayerMoveCtrl::controller)
        .Optional()
        .Sibling(&PlayerMoveCtrl::m_rigidbody)
        .Optional()
        .Named("joystick", &PlayerMoveCtrl::joystick, "JoystickMove")
        .Optional();
    t.Method("OnFitFlyClick", &PlayerMoveCtrl::OnFitFlyClick)
        .Method("OnCloseFlyClick", &PlayerMoveCtrl::OnCloseFlyClick)
        .Method("IsFire", &PlayerMoveCtrl::IsFire)
        .Method("OffFire", &PlayerMoveCtrl::OffFire);
}
