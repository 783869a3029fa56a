/*
 * Moves a ground enemy with a routine that ticks every 0.2 s. OnEnable schedules Init, which finds
 * the agent, sets the first goal and starts Move; Move repeats Tick until the enemy despawns or is
 * disabled. Tick calls the controller's FitPlayer, applies the gait to the agent and then steers
 * with MoveTrack or MoveForPos. The gait, moveSpeedTurns, is the shared state: 0 stands, 1 walks,
 * 2 runs. Steering, hits and the recovery timer write it, and the agent's speed follows on a later
 * tick. Controllers must hand themselves in through the SetXxxDefacult methods.
 */
#include "enemies/ground_pos_move.h"

#include <fmt/format.h>

#include "core/game_manager.h"
#include "enemies/sliode_enemy_ctrl.h"
#include "enemies/soldier_enemy_anim_ctrl.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/world.h"
#include "platform/nav/nav_mesh_agent.h"

namespace {

using BaseMonoManager::GameManager;
// MoveTrack also adds this to trackTime_, so the wait and the chase clock change together.
constexpr float kTick = 0.2f;
// Finite, but large enough that the distance and time limits of a chaser hardly ever come into
// play.
constexpr float kUnbounded = 10000.0f;

}  // namespace

void DescribeEnum(engine::EnumBuilder<GroundPosMove::EnemyType>& e) {
    e.Name("GroundPosMove.EnemyType")
        .Value("HUMAN", GroundPosMove::EnemyType::HUMAN)
        .Value("JIPUCHE", GroundPosMove::EnemyType::JIPUCHE)
        .Value("TANK", GroundPosMove::EnemyType::TANK);
}

void GroundPosMove::Describe(engine::TypeBuilder<GroundPosMove>& t) {
    t.Name("GroundPosMove").Base<BaseMove>();
    t.Field("isMovePlayer", &GroundPosMove::isMovePlayer)
        .Field("moveDirGroup", &GroundPosMove::moveDirGroup)
        .Field("isMoveOrder", &GroundPosMove::isMoveOrder)
        .Field("_intNextMoveIndex", &GroundPosMove::_intNextMoveIndex)
        .Range(0, 100000)
        .Field("isBeAttack", &GroundPosMove::isBeAttack)
        .Field("recoverSpeedTime", &GroundPosMove::recoverSpeedTime)
        .Range(0, 3600)
        .Field("_isBeAttack", &GroundPosMove::_isBeAttack)
        .Field("_isStartTracking", &GroundPosMove::_isStartTracking)
        .Field("enemyType", &GroundPosMove::enemyType)
        .Field("isStartRecoverSpeed", &GroundPosMove::isStartRecoverSpeed);
    // Init is invoked by name from OnEnable, and BeAttack is the message name EffectCtrl sends to
    // enemies, so these strings must match those uses.
    t.Method("BeAttack", &GroundPosMove::BeAttack)
        .Method("Init", &GroundPosMove::Init)
        .Method("StopMove", &GroundPosMove::StopMove)
        .Method("DestoryThis", &GroundPosMove::DestoryThis)
        .Method("MoveDirAction", &GroundPosMove::MoveDirAction)
        .Method("MovePlayer", &GroundPosMove::MovePlayer);
}

// Either pointer may be null; the handles are tested wherever they are used.
void GroundPosMove::SetSoldierDefacult(SoldierEnemyAnimCtrl* anim, SliodeEnemyCtrl* soldier) {
    soldierAnim_ = anim;
    soldier_ = soldier;
}

void GroundPosMove::SetJiPuCarDefacult(Modularity::BaseEnemy* jiPuCar) {
    jiPuCar_ = jiPuCar;
}

void GroundPosMove::SetTankDefacult(Modularity::BaseEnemy* tank) {
    tank_ = tank;
}

// The delay gives a spawner time to write the fields that Init reads, such as isMovePlayer and
// moveDirGroup.
void GroundPosMove::OnEnable() {
    Invoke("Init", 0.5f);
}

void GroundPosMove::Start() {
    if (engine::SceneObject* hero = GameManager::Instance()->Player()) target = hero;
}

void GroundPosMove::OnDisable() {
    StopAllRoutines();
    // An Init still pending would otherwise register and start an enemy that is switched off.
    CancelInvoke();
    // The stopped recovery routine can no longer clear this flag, and a flag left true would block
    // the timer after the enemy is enabled again.
    isStartRecoverSpeed = false;
    Unregister();
}

void GroundPosMove::OnDestroy() {
    Unregister();
}

void GroundPosMove::Unregister() {
    if (!registered_) return;
    // Cleared first, so OnDisable followed by OnDestroy removes the enemy once.
    registered_ = false;
    // While the scene is torn down the game state may already be gone.
    GameManager* game = GameManager::Existing();
    if (!game) {
        engine::Log::Info("销毁失败 {}: the game state is gone", Object().Name());
        return;
    }
    game->RemoveEnemy(&Object());
}

// Looks the player up again while the target is empty, which covers a hero that did not exist yet
// at Start.
engine::SceneObject* GroundPosMove::Hero() {
    if (!target) {
        if (engine::SceneObject* hero = GameManager::Instance()->Player()) target = hero;
    }
    return target.Get();
}

// Gives 0 without a hero, which would read as very close, so callers test Hero() first.
float GroundPosMove::HeroDistance() {
    const engine::SceneObject* hero = Hero();
    return hero ? glm::distance(hero->Transform().Position(), Transform().Position()) : 0.0f;
}

// Null covers a missing group, a negative index and an index past the last child.
engine::SceneObject* GroundPosMove::Waypoint() const {
    const engine::SceneObject* group = moveDirGroup.Get();
    if (!group || _intNextMoveIndex < 0) return nullptr;
    const auto& points = group->Transform().Children();
    const auto index = static_cast<size_t>(_intNextMoveIndex);
    return index < points.size() ? &points[index]->Object() : nullptr;
}

void GroundPosMove::SetDestination(const glm::vec3& point) {
    if (engine::NavMeshAgent* agent = agent_.Get()) agent->SetDestination(point);
}

void GroundPosMove::Init() {
    agent_ = GetComponent<engine::NavMeshAgent>();
    enemy_ = GetComponent<Modularity::BaseEnemy>();
    StartRoutine(Move());
    if (isMovePlayer) {
        // A chaser is an active tracker whose limits are opened wide, so Tick needs no separate
        // chase path for it.
        isActiveTracking = true;
        activeTrackingStartDis = kUnbounded;
        activeTrackingDis = kUnbounded;
        activeTrackingDur = kUnbounded;
        if (engine::SceneObject* hero = Hero()) SetDestination(hero->Transform().Position());
    } else {
        // The index is stepped before its first use: an authored 0 makes child 1 the first goal.
        ++_intNextMoveIndex;
        engine::NavMeshAgent* agent = agent_.Get();
        if (engine::SceneObject* point = Waypoint()) {
            if (agent && agent->IsOnNavMesh()) SetDestination(point->Transform().Position());
        } else {
            GetWorld().ReportContent(
                fmt::format("GroundPosMove on \"{}\": its waypoint group has no child {}; it "
                            "cannot patrol",
                            Object().Name(), _intNextMoveIndex),
                false);
        }
    }
    GameManager::Instance()->AddEnemy(&Object());
    registered_ = true;
}

void GroundPosMove::BeAttack() {
    // The next tick consumes this flag to start the run; the underscored one lasts until MoveTrack
    // gives up and keeps a hit-triggered chase alive.
    isBeAttack = true;
    _isBeAttack = true;
}

void GroundPosMove::StopMove() {
    if (SoldierEnemyAnimCtrl* anim = soldierAnim_.Get())
        anim->ChangeAnimator(EnemyStatusType::IDLE, 1);
    // The agent keeps its destination; it halts because the next tick multiplies its speed by 0.
    moveSpeedTurns = 0.0f;
}

void GroundPosMove::DestoryThis() {
    // Deactivation leads to OnDisable, which stops the routines and takes the enemy off the game
    // state's list.
    Object().SetActive(false);
}

engine::Routine GroundPosMove::Move() {
    trackTime_ = 0.0f;
    // The first tick comes one period after Init, which sets up the chase or patrol first.
    do {
        co_await engine::Wait(kTick);
    } while (Tick());
}

bool GroundPosMove::Tick() {
    const Modularity::BaseEnemy* enemy = enemy_.Get();
    if (enemy && enemy->HP <= 0) {
        // A dead enemy is sent to where it already stands, which ends its walk. The rest of the
        // tick, the despawn distance included, is skipped, while true keeps the routine running.
        SetDestination(Transform().Position());
        return true;
    }
    switch (enemyType) {
        case EnemyType::HUMAN:
            // A soldier with isActiveTracking false gets no FitPlayer call, even while a hit makes
            // it chase; the vehicles have no such condition.
            if (isActiveTracking) {
                if (SliodeEnemyCtrl* soldier = soldier_.Get()) soldier->FitPlayer(moveSpeedTurns);
            }
            break;
        case EnemyType::JIPUCHE:
            // The cast gives null both for an empty handle and for a controller that is no
            // GroundAttacker, and then nothing is called.
            if (auto* car = dynamic_cast<GroundAttacker*>(jiPuCar_.Get()))
                car->FitPlayer(moveSpeedTurns);
            break;
        case EnemyType::TANK:
            if (auto* tank = dynamic_cast<GroundAttacker*>(tank_.Get()))
                tank->FitPlayer(moveSpeedTurns);
            break;
    }
    if (Hero() && HeroDistance() > hideDis) {
        DestoryThis();
        // Ends Move and skips the steering, since the enemy has just been deactivated.
        return false;
    }
    // Uses the gait left by earlier ticks: with moveSpeed 3, a gait of 2 gives 6 units per second.
    if (engine::NavMeshAgent* agent = agent_.Get()) agent->speed = moveSpeedTurns * moveSpeed;
    SoldierEnemyAnimCtrl* anim = soldierAnim_.Get();
    if (moveSpeedTurns > 1.0f) {
        if (anim) anim->ChangeAnimator(EnemyStatusType::RUN, 1);
        StartRecoverSpeed();
    } else if (moveSpeedTurns == 1.0f && !isMovePlayer && anim) {
        anim->ChangeAnimator(EnemyStatusType::WALK, 1);
    }
    // Comes after the speed was applied, so the agent speeds up one tick, 0.2 s, later. It also
    // overrides a standing gait of 0.
    if (isBeAttack) moveSpeedTurns = 2.0f;
    isBeAttack = false;

    const bool hitChase = isBeattackTracking && _isBeAttack;
    if (isActiveTracking || hitChase) {
        if (Hero() && HeroDistance() <= activeTrackingStartDis) {
            _isStartTracking = true;
            MoveTrack();
        } else {
            MoveForPos();
            // A chase under way goes on beyond the start distance. MoveTrack runs second so that
            // its goal replaces the waypoint; if it gives up, the waypoint stays as the goal.
            if (_isStartTracking) MoveTrack();
        }
        // The flag is read afresh because a MoveTrack above may have given up and cleared it.
        if (isBeattackTracking && _isBeAttack) MoveTrack();
    } else {
        MoveForPos();
    }
    return true;
}

void GroundPosMove::StartRecoverSpeed() {
    // Tick asks on each running tick, about 15 times in 3 s, but one timer at a time is enough.
    if (isStartRecoverSpeed) return;
    StartRoutine(RecoverSpeed());
}

engine::Routine GroundPosMove::RecoverSpeed() {
    isStartRecoverSpeed = true;
    co_await engine::Wait(recoverSpeedTime);
    // Judged after the wait, where the hero is by then: an active tracker in range stands, others
    // walk. A chase still under way sets the gait back to 2 in its next step.
    const bool near = Hero() && HeroDistance() <= trackingDis.y;
    moveSpeedTurns = near && isActiveTracking ? 0.0f : 1.0f;
    isStartRecoverSpeed = false;
}

void GroundPosMove::MoveTrack() {
    bool giveUp = false;
    if (isMovePlayer) {
        giveUp = trackTime_ > activeTrackingDur;
    } else {
        engine::Log::Info("trackTime{}   {}", trackTime_, activeTrackingDur);
        const engine::SceneObject* point = Waypoint();
        // Without a waypoint the distance counts as 0, which leaves only the time limit to end the
        // chase.
        const float fromPoint =
            point ? glm::distance(point->Transform().Position(), Transform().Position()) : 0.0f;
        // A patroller is tied to its current waypoint, not to where the chase began.
        giveUp = fromPoint > activeTrackingDis || trackTime_ > activeTrackingDur;
        if (giveUp) engine::Log::Info("NO CVON");
    }
    if (giveUp) {
        moveSpeedTurns = 1.0f;
        trackTime_ = 0.0f;
        // With both flags cleared, an enemy that chased only because of a hit returns to
        // MoveForPos on the next tick.
        _isBeAttack = false;
        _isStartTracking = false;
        return;
    }
    trackTime_ += kTick;
    engine::SceneObject* hero = Hero();
    if (!hero) return;
    const glm::vec3 heroAt = hero->Transform().Position();
    if (glm::distance(heroAt, Transform().Position()) > trackingDis.y) {
        moveSpeedTurns = 2.0f;
        // The goal lies trackingDis.x short of the hero along the enemy's own facing: facing a
        // hero 20 units ahead with a value of 5, it heads for a point 15 units ahead.
        SetDestination(heroAt - trackingDis.x * Transform().Forward());
    } else {
        StopMove();
        // Reaching the hero restarts the clock, so the time limit applies to pursuit without a
        // catch.
        trackTime_ = 0.0f;
    }
}

void GroundPosMove::MoveForPos() {
    const engine::SceneObject* point = Waypoint();
    // Without a waypoint the agent keeps whatever goal it had.
    if (!point) return;
    if (glm::distance(point->Transform().Position(), Transform().Position()) <= 1.0f) {
        if (engine::NavMeshAgent* agent = agent_.Get()) agent->SetEnabled(true);
        const int count = static_cast<int>(moveDirGroup->Transform().Children().size());
        if (isMoveOrder) {
            // Wraps at the end: with 3 children the index runs 0, 1, 2, 0.
            _intNextMoveIndex = _intNextMoveIndex + 1 < count ? _intNextMoveIndex + 1 : 0;
        } else {
            _intNextMoveIndex = engine::Random::Range(0, count - 1);
        }
        // Both ways of choosing keep the index within the children, so this lookup finds one and
        // point can be used below.
        point = Waypoint();
    }
    // Set again on each patrol tick, which also brings the agent back to its route after a chase
    // changed the goal.
    SetDestination(point->Transform().Position());
}
