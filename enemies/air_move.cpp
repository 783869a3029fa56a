/*
 * Flies a helicopter enemy that follows the hero, shoots when near and falls once its hit points
 * run out. Update turns it to the target and runs the gun; FixedUpdate calls PlaneMove in flight
 * and Fall after that. PlaneMove gathers its step in targetMovePos, which the look-down can change
 * too. Two flags divide its life: Die sets down_, which ends flight and gunfire, and Crash sets
 * crashed_, which ends the fall. LeaveLists is shared by Die, OnDisable and OnDestroy, so it has
 * to bear repeated calls.
 */
#include "enemies/air_move.h"

#include <vector>

#include <fmt/format.h>

#include "core/audio_manager.h"
#include "core/game_manager.h"
#include "enemies/artical_tag.h"
#include "enemies/born_enemy_system.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/builtin_components.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace {

using BaseMonoManager::AudioManager;
using BaseMonoManager::GameManager;

constexpr const char* kLayerWarning = "请先确定建筑或者地面层级";
// Not scaled by the time step, unlike the speeds below, so a different physics rate changes how
// fast the helicopter closes in.
constexpr float kApproachStep = 0.1f;  // units toward the hero per physics step
constexpr float kClimbSpeed = 10.0f;   // units per second over an obstacle or a roof
constexpr float kHeightSpeed = 4.0f;   // units per second of height keeping
constexpr float kCircleSpeed = 30.0f;  // degrees per second round the hero over a building
constexpr float kObstacleDistance = 2.0f;
constexpr float kLookOffset = 2.0f;      // the look-down rays behind and ahead
constexpr float kRoofTolerance = 0.05f;  // a ground surface laid on a roof is still the roof
constexpr float kDisableDestroySeconds = 0.2f;
constexpr float kGravity = 9.81f;
constexpr float kFallSpin = 180.0f;  // degrees per second a falling helicopter spins
const glm::vec3 kUp{0.0f, 1.0f, 0.0f};

// Whether `o` is `root` or below it.
bool IsPartOf(const engine::SceneObject* o, const engine::SceneObject* root) {
    // A null o skips the loop and gives false, so Fire counts a hit without an object as foreign.
    for (; o; o = o->Parent())
        if (o == root) return true;
    return false;
}

// The gun's ray hits, reused between shots.
std::vector<engine::RaycastHit>& ShotHits() {
    // Helicopters on one thread share this buffer, so a caller must be done with its hits before
    // the next shot.
    static thread_local std::vector<engine::RaycastHit> hits;
    return hits;
}

}  // namespace

void AirMove::Describe(engine::TypeBuilder<AirMove>& t) {
    t.Name("AirMove").Base<BloodBarEnemy>();
    // The two layers are limited to 0 to 31 because FlightMask and Fall use them as shift counts
    // in a 32-bit mask.
    t.Field("bornEnemySystem", &AirMove::bornEnemySystem)
        .Field("moveTargetr", &AirMove::moveTargetr)
        .Field("disPlayer", &AirMove::disPlayer)
        .Range(0, 10000)
        .Field("height", &AirMove::height)
        .Range(0, 10000)
        .Field("plyerHeight", &AirMove::plyerHeight)
        .Field("disBuildingHeight", &AirMove::disBuildingHeight)
        .Range(0, 10000)
        .Field("groundLayer", &AirMove::groundLayer)
        .Range(0, 31)
        .Field("buildingLayer", &AirMove::buildingLayer)
        .Range(0, 31)
        .Field("attackArea", &AirMove::attackArea)
        .Field("attackDamage", &AirMove::attackDamage)
        .Field("attackFrequencyDefacult", &AirMove::attackFrequencyDefacult)
        .Range(0, 3600)
        .Field("fitCtrl", &AirMove::fitCtrl)
        .Field("fitCtrlPath", &AirMove::fitCtrlPath)
        .Field("fallSeconds", &AirMove::fallSeconds)
        .Range(0, 60)
        .Field("fallEffectPath", &AirMove::fallEffectPath)
        .Field("crashEffectPath", &AirMove::crashEffectPath)
        .Field("wreckSeconds", &AirMove::wreckSeconds)
        .Range(0, 600);
    t.Method("BeAttack", &AirMove::BeAttack).Method("Die", &AirMove::Die);
}

void AirMove::SetInfo(BornEnemySystem* system) {
    bornEnemySystem = system;
}

void AirMove::Awake() {
    // An effect assigned directly wins; the path is the fallback.
    if (!fitCtrl && !fitCtrlPath.empty()) {
        if (engine::SceneObject* effect = Object().FindChild(fitCtrlPath)) {
            fitCtrl = effect;
        } else {
            GetWorld().ReportContent(fmt::format("AirMove on \"{}\": fitCtrlPath \"{}\" names no "
                                                 "child; the gun fires without its effect",
                                                 Object().Name(), fitCtrlPath),
                                     false);
        }
    }
    // These paths are checked early, for the report alone. SetChildActive looks them up again when
    // needed and skips a missing child silently.
    for (const std::string* path : {&fallEffectPath, &crashEffectPath}) {
        if (!path->empty() && !Object().FindChild(*path)) {
            GetWorld().ReportContent(
                fmt::format("AirMove on \"{}\": \"{}\" names no child", Object().Name(), *path),
                false);
        }
    }
}

void AirMove::OnEnable() {
    CaptureBlood();
}

void AirMove::Start() {
    defaultHp = HP;
    GameManager& game = *GameManager::Instance();
    // A target assigned beforehand is kept.
    if (!moveTargetr) moveTargetr = game.Player();
    // If Die ran before Start, LeaveLists has already been called, and registering now would put a
    // dead enemy back in the list.
    if (!down_) {
        game.AddEnemy(&Object());
        registered_ = true;
    }
}

void AirMove::Update() {
    if (down_) return;
    engine::SceneObject* target = moveTargetr.Get();
    if (!target) {
        // Gun, which otherwise switches the effect off, is not reached without a target.
        SetFit(false);
        return;
    }
    const glm::vec3 at = target->Transform().Position();
    // Equal positions give no direction to look in, so the old facing is kept.
    if (at != Transform().Position()) Transform().LookAt(at);
    Gun(at, engine::Time::DeltaTime());
}

void AirMove::SetFit(bool active) {
    engine::SceneObject* effect = fitCtrl.Get();
    // Gun calls this every frame, so the state is set just when it changes.
    if (effect && effect->ActiveSelf() != active) effect->SetActive(active);
}

void AirMove::Gun(const glm::vec3& heroPosition, float dt) {
    const float d = glm::distance(heroPosition, Transform().Position());
    // attackArea.y is the outer range, and a distance equal to it counts as outside. The cooldown
    // does not run down out there; it resumes where it stopped.
    if (d >= attackArea.y) {
        SetFit(false);
        return;
    }
    SetFit(true);
    // The wait is tested before it is reduced, so the shot falls on the frame after it runs out:
    // from 0.05 with frames of 0.02 it goes 0.03, 0.01, -0.01, and the fourth frame fires.
    if (attackFrequency > 0.0f) {
        attackFrequency -= dt;
        return;
    }
    Fire(heroPosition);
}

void AirMove::Fire(const glm::vec3& heroPosition) {
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->AudioPlayerEffect(SoundType::飞机开炮, 2);
    }
    // Reset before the ray is cast, so a miss costs the same wait as a hit.
    attackFrequency = attackFrequencyDefacult;
    engine::Log::Info("发动了攻击");
    // The gun's ray starts inside the helicopter's own colliders: those are not what it hits,
    // and nor are trigger volumes (the camera's, a pick-up's), which stop no bullet.
    std::vector<engine::RaycastHit>& hits = ShotHits();
    engine::Physics::RaycastAll(Transform().Position(), Transform().Forward(), hits, attackArea.y,
                                engine::LayerMask::kEverything, engine::QueryTriggers::Ignore);
    const engine::RaycastHit* hit = nullptr;
    // Stopping at the first foreign hit relies on the hits being ordered from near to far.
    for (const engine::RaycastHit& h : hits) {
        if (!IsPartOf(h.object, &Object())) {
            hit = &h;
            break;
        }
    }
    if (!hit || hit->distance >= attackArea.y) return;
    const float figure = engine::Random::Range(attackDamage.x, attackDamage.y);
    engine::Log::Info("对{}发动了攻击，造成{}伤害", hit->object ? hit->object->Name() : "", figure);
    if (engine::SceneObject* effect = fitCtrl.Get()) {
        // kUp has length 1, so the effect points one unit above the hero's position.
        effect->Transform().LookAt(heroPosition + kUp);
    }
    GameManager::Instance()->HPChange(1);
}

void AirMove::FixedUpdate() {
    const float dt = engine::Time::DeltaTime();
    if (down_) {
        // After the crash nothing moves the wreck; the delayed Destroy is all that is left.
        if (!crashed_) Fall(dt);
        return;
    }
    PlaneMove(dt);
}

void AirMove::PlaneMove(float dt) {
    engine::SceneObject* target = moveTargetr.Get();
    if (!target) return;
    const glm::vec3 hero = target->Transform().Position();
    const glm::vec3 position = Transform().Position();
    // Starting from the current position means that a branch adding nothing leaves the helicopter
    // in place.
    targetMovePos = position;

    // Measured on the ground plane, so a difference in height does not count toward disPlayer.
    const glm::vec2 flat{position.x - hero.x, position.z - hero.z};
    if (glm::length(flat) > disPlayer) {
        if (ForwardBuilding()) {
            targetMovePos.y = position.y + kClimbSpeed * dt;
        } else {
            const glm::vec3 to = hero - position;
            const float left = glm::length(to);
            // The step is measured along the full line to the hero and its height part is dropped
            // afterwards. With the hero 30 away and 40 below, left is 50 and the ground part is 30
            // * 0.1 / 50 = 0.06. The short branch prevents overshooting.
            const glm::vec3 step = left <= kApproachStep ? to : to * (kApproachStep / left);
            targetMovePos = {position.x + step.x, position.y, position.z + step.z};
        }
    }

    const float above = position.y - hero.y;
    // plyerHeight is a band above the hero: over y the helicopter looks down and may sink, under x
    // it climbs, and in between this height keeping adds nothing. A 0.02 s step changes the height
    // by 0.08.
    if (above > plyerHeight.y) {
        const Below below = DownHasBuilding(dt);
        // Classify has circled the hero by now, and setting targetMovePos would undo that
        // movement.
        if (below == Below::OverBuilding) return;  // the look-down has moved it already
        if (below == Below::HighAboveGround) targetMovePos.y -= kHeightSpeed * dt;
    }
    if (above < plyerHeight.x) targetMovePos.y += kHeightSpeed * dt;
    Transform().SetPosition(targetMovePos);
}

uint32_t AirMove::FlightMask() {
    if (groundLayer == 0 || buildingLayer == 0) engine::Log::Warn("{}", kLayerWarning);
    // A layer of 0 gets the warning but still enters the mask, as bit 0. Layers 8 and 9 would give
    // 256 + 512 = 768.
    return (1u << groundLayer) | (1u << buildingLayer);
}

bool AirMove::ForwardBuilding() {
    const uint32_t mask = FlightMask();
    engine::RaycastHit hit;
    // Update keeps the nose on the hero, so this ray slopes downward when the helicopter is
    // higher.
    return engine::Physics::Raycast(Transform().Position(), Transform().Forward(), hit,
                                    kObstacleDistance, mask) &&
           hit.distance < kObstacleDistance;
}

AirMove::Below AirMove::DownHasBuilding(float dt) {
    const uint32_t mask = FlightMask();
    // The three origins are taken before any of the looks moves the helicopter.
    const glm::vec3 position = Transform().Position();
    const glm::vec3 forward = Transform().Forward();
    // Stands when none of the rays hits, so with nothing below the helicopter neither sinks nor
    // circles.
    Below result = Below::NearGround;
    for (const glm::vec3& origin :
         {position, position - kLookOffset * forward, position + kLookOffset * forward}) {
        engine::RaycastHit hit;
        if (!engine::Physics::Raycast(origin, -kUp, hit, engine::kInfiniteDistance, mask)) {
            continue;
        }
        // A later hit overwrites the result, in the order centre, behind, ahead. With a roof under
        // the centre and low ground ahead the answer is NearGround, though a climb added for the
        // roof stays in targetMovePos.
        result = Classify(hit, IsBuilding(origin, hit), dt);
    }
    return result;
}

bool AirMove::IsBuilding(const glm::vec3& origin, const engine::RaycastHit& hit) {
    if (hit.object && hit.object->Layer() == buildingLayer) return true;
    // A roof may carry a ground surface flush with the building's top: still the building.
    engine::RaycastHit roof;
    // The ray sees buildings alone and reaches 0.05 past the first hit. With ground at 12, a roof
    // at 12.03 counts as the building and one at 12.2 does not.
    return engine::Physics::Raycast(origin, -kUp, roof, hit.distance + kRoofTolerance,
                                    engine::LayerMask::Only(buildingLayer));
}

AirMove::Below AirMove::Classify(const engine::RaycastHit& hit, bool building, float dt) {
    if (building) {
        if (hit.distance < disBuildingHeight) {
            targetMovePos.y += kClimbSpeed * dt;
            // Applied at once because PlaneMove may return without setting the position, and
            // before the turn below so that the circle starts from the new height.
            Transform().SetPosition(targetMovePos);
        }
        if (engine::SceneObject* target = moveTargetr.Get()) {
            // Circling goes on whether or not a climb was needed; a 0.02 s step turns 0.6 degrees.
            Transform().RotateAround(target->Transform().Position(), kUp, kCircleSpeed * dt);
        }
        return Below::OverBuilding;
    }
    return hit.distance > height ? Below::HighAboveGround : Below::NearGround;
}

void AirMove::OnTriggerEnter(engine::Collider& other) {
    if (other.Object().CompareTag("Enemy")) Lock(true);
}

void AirMove::OnTriggerStay(engine::Collider& other) {
    // Leaving one enemy freezes the body even if another still overlaps; a stay call from that
    // other one loosens it again.
    if (other.Object().CompareTag("Enemy")) Lock(true);
}

void AirMove::OnTriggerExit(engine::Collider& other) {
    if (other.Object().CompareTag("Enemy")) Lock(false);
}

// With true, height and rotation are frozen and the physics can push the body sideways, apart from
// the other enemy. With false everything is frozen, and movement comes from this class setting the
// transform.
void AirMove::Lock(bool onlyHeightAndTurn) {
    engine::Rigidbody* body = GetComponent<engine::Rigidbody>();
    if (!body) return;
    namespace C = engine::RigidbodyConstraints;
    body->constraints =
        onlyHeightAndTurn ? (C::kFreezeRotation | C::kFreezePositionY) : C::kFreezeAll;
}

void AirMove::BeAttack(int damage) {
    if (HP <= 0 || down_) return;
    HP -= damage;
    // The tag gets HP as it stands, below zero after an overkill: 10 less 25 is stored as -15.
    if (ArticalTag* tag = GetComponent<ArticalTag>()) tag->helth = HP;
    if (HP > 0) {
        BloodShow();
        return;
    }
    Die();
}

void AirMove::Die() {
    if (down_) return;
    // Set before the calls below, so a nested BeAttack or Die returns at once and PayDeath runs a
    // single time.
    down_ = true;
    // Die is also registered as a method of its own, so it can arrive with hit points left.
    if (HP > 0) HP = 0;
    if (ArticalTag* tag = GetComponent<ArticalTag>()) tag->helth = HP;
    SetFit(false);
    if (engine::SceneObject* bar = hpCube.Get()) bar->SetActive(false);
    LeaveLists();
    PayDeath();
    SetChildActive(fallEffectPath, true);
    fallSpeed_ = 0.0f;
    fallTime_ = 0.0f;
    // Without a fall time the crash happens on the spot, and the wreck stays at the height where
    // it died.
    if (fallSeconds <= 0.0f) Crash();
}

void AirMove::Fall(float dt) {
    fallTime_ += dt;
    // Speed grows before the drop is taken. With 0.02 s steps the first gives 0.1962 units per
    // second and a drop of about 0.0039, the second 0.3924 and about 0.0078.
    fallSpeed_ += kGravity * dt;
    const float drop = fallSpeed_ * dt;
    const glm::vec3 position = Transform().Position();
    engine::RaycastHit hit;
    // The same mask as FlightMask, without its warning on each step.
    const uint32_t ground = (1u << groundLayer) | (1u << buildingLayer);
    // The ray is as long as this step's drop, so ground within reach is found before the
    // helicopter would pass through it.
    if (engine::Physics::Raycast(position, -kUp, hit, drop, ground)) {
        Transform().SetPosition(hit.point);
        Crash();
        return;
    }
    Transform().SetPosition(position - drop * kUp);
    // Turning about its own position spins the helicopter without shifting it.
    Transform().RotateAround(Transform().Position(), kUp, kFallSpin * dt);
    // Ends a fall that meets no ground in time.
    if (fallTime_ >= fallSeconds) Crash();
}

void AirMove::Crash() {
    crashed_ = true;
    SetChildActive(crashEffectPath, true);
    // A wreck's rotors stand still and its engine falls silent.
    std::vector<engine::Rotator*> rotors;
    Object().GetComponentsInChildren(rotors);
    for (engine::Rotator* rotor : rotors) rotor->SetEnabled(false);
    std::vector<engine::AudioSource*> engines;
    Object().GetComponentsInChildren(engines);
    for (engine::AudioSource* source : engines) source->Stop();
    // The object lives on as a wreck until the delay ends. Die has already taken it off the lists,
    // so the later OnDisable finds registered_ false.
    GetWorld().Destroy(&Object(), wreckSeconds);
}

void AirMove::SetChildActive(const std::string& path, bool active) {
    if (path.empty()) return;
    if (engine::SceneObject* child = Object().FindChild(path)) child->SetActive(active);
}

void AirMove::LeaveLists() {
    // This removal is repeated on each call, while registered_ limits the game manager's to one
    // per registration.
    if (BornEnemySystem* system = bornEnemySystem.Get()) system->RemoveEnemy(&Object());
    if (!registered_) return;
    registered_ = false;
    // While the scene is torn down the game state may already be gone.
    if (GameManager* game = GameManager::Existing()) game->RemoveEnemy(&Object());
}

void AirMove::OnDisable() {
    LeaveLists();
    // Disabling is not a pause: unless destruction is already pending, the object goes 0.2 s
    // later.
    if (!Object().IsDestroyPending()) GetWorld().Destroy(&Object(), kDisableDestroySeconds);
}

void AirMove::OnDestroy() {
    LeaveLists();
}
