/*
 * Holds what vehicle enemies share: placing them on the navmesh, health and damage effects, and
 * the wreck they leave. OnEnable registers the vehicle through the RegisterWith hook and then
 * settles it. BeAttack lowers HP and calls ShowDamage, which also runs the OnWrecked hook when HP
 * is used up; Die then pays out and LeaveWreck moves the visible parts to a separate object. That
 * order matters, because the effects are looked up among the vehicle's own children.
 */
#include "enemies/vehicle_enemy_ctrl.h"

#include <vector>

#include <fmt/format.h>

#include "core/audio_manager.h"
#include "enemies/artical_tag.h"
#include "enemies/born_enemy_system.h"
#include "enemies/ground_pos_move.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/world.h"
#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_mesh_agent.h"

namespace {

using BaseMonoManager::AudioManager;
constexpr float kGoneSeconds = 0.2f;
// The wreck (burnt body and explosion) outlasts the vehicle so that the blast plays out.
constexpr float kWreckSeconds = 5.0f;
constexpr float kLightDamage = 0.7f, kHeavyDamage = 0.4f;
constexpr const char* kEffects = "Expore";
// Vehicles enter above the street; they settle onto the navmesh found this far around them.
constexpr float kSettleDistance = 12.0f;

}  // namespace

void VehicleEnemyCtrl::SetInfo(BornEnemySystem* system) {
    bornEnemySystem = system;
}

void VehicleEnemyCtrl::OnEnable() {
    CaptureBlood();
    if (GroundPosMove* mover = GetComponent<GroundPosMove>()) RegisterWith(*mover);
    // Comes last because it may remove the vehicle.
    SettleOnNavMesh();
}

void VehicleEnemyCtrl::SettleOnNavMesh() {
    const engine::NavMeshAgent* agent = GetComponent<engine::NavMeshAgent>();
    // Without an agent, or with one already on the mesh, there is nothing to settle; a navmesh
    // that is not ready leaves the vehicle where it is.
    if (!agent || agent->IsOnNavMesh()) return;
    const engine::NavMesh* nav = agent->Navigation();  // the vehicles' own navmesh
    if (!nav || !nav->IsReady()) return;
    glm::vec3 ground;
    if (nav->SamplePosition(Transform().Position(), ground, kSettleDistance)) {
        Transform().SetPosition(ground);
        return;
    }
    // A vehicle that cannot drive anywhere would stand in the air counted against the quota.
    engine::Log::Info("{} on \"{}\": no navmesh within {} m of ({}, {}, {}); removed",
                      Type().Name(), Object().Name(), kSettleDistance, Transform().Position().x,
                      Transform().Position().y, Transform().Position().z);
    // Leaves the spawner's list at once, so its place is free without waiting for the destroy.
    LeaveSpawner();
    GetWorld().Destroy(&Object());
}

void VehicleEnemyCtrl::OnDisable() {
    LeaveSpawner();
    if (!Object().IsDestroyPending()) GetWorld().Destroy(&Object(), kGoneSeconds);
}

void VehicleEnemyCtrl::OnDestroy() {
    LeaveSpawner();
}

// Called on death, disable and destroy, so the spawner can be told about the same vehicle more
// than once.
void VehicleEnemyCtrl::LeaveSpawner() {
    if (BornEnemySystem* system = bornEnemySystem.Get()) system->RemoveEnemy(&Object());
}

float VehicleEnemyCtrl::HeroDistance() const {
    const engine::SceneObject* hero = ChasedHero();
    // With no hero the result is one unit beyond the far edge of the band, so range tests fail
    // without a separate check.
    return hero ? glm::distance(hero->Transform().Position(), Transform().Position())
                : fitArea.y + 1.0f;
}

engine::SceneObject* VehicleEnemyCtrl::Resolve(engine::Handle<engine::SceneObject>& reference,
                                               const std::string& path, const char* field) {
    // A live reference wins over the path. Otherwise the path is searched below this object and
    // the result stored in the reference, so later calls return it directly.
    if (engine::SceneObject* object = reference.Get()) return object;
    // A reference that was set and whose object has since gone is not looked up again; only one
    // never set falls back to the path.
    if (path.empty() || !reference.IsUnset()) return nullptr;  // unset by design, or gone
    if (engine::Transform* found = Transform().Find(path)) {
        reference = &found->Object();
        return reference.Get();
    }
    GetWorld().ReportContent(fmt::format("{} on \"{}\": {} names \"{}\", which it does not have",
                                         Type().Name(), Object().Name(), field, path),
                             true);
    reference = nullptr;
    return nullptr;
}

void VehicleEnemyCtrl::BeAttack(int damage) {
    // A vehicle already at 0 ignores further hits, so the explosion, the payment and the wreck
    // happen once.
    if (HP <= 0) return;
    HP -= damage;
    if (ArticalTag* tag = GetComponent<ArticalTag>()) tag->helth = HP;
    // Must come before Die: LeaveWreck moves the effects to the wreck, and the lookup by name
    // would no longer find them here.
    ShowDamage();
    if (HP > 0) {
        if (GroundPosMove* mover = GetComponent<GroundPosMove>()) mover->BeAttack();
        BloodShow();
        return;
    }
    // ShowDamage only needs HP to be 0 or less, but the bar should not see a negative: 50 HP less
    // 80 damage is -30, drawn as 0.
    HP = 0;
    BloodShow();
    Die();
}

void VehicleEnemyCtrl::ShowDamage() {
    engine::Transform* effects = Transform().Find(kEffects);
    const auto count = effects ? effects->Children().size() : 0;
    // Effects are told apart by child order: 0 light damage, 1 heavy damage, 2 the explosion. A
    // missing child gives null, and a missing parent makes count 0, so effects is not
    // dereferenced.
    auto effect = [&](size_t i) { return i < count ? &effects->Children()[i]->Object() : nullptr; };
    if (HP <= 0) {
        if (engine::SceneObject* blast = effect(2)) {
            blast->SetActive(true);
        } else {
            GetWorld().ReportContent(fmt::format("{} on \"{}\": no explosion effect (child 2 "
                                                 "of \"{}\")",
                                                 Type().Name(), Object().Name(), kEffects),
                                     true);
        }
        if (AudioManager* audio = AudioManager::Instance()) {
            audio->AudioPlayerEffect(SoundType::飞弹爆炸, 1);
        }
        OnWrecked();
    }
    // A vehicle authored without full health shows its damage as if it had none left.
    const float ratio =
        defaultHp > 0 ? static_cast<float>(HP) / static_cast<float>(defaultHp) : 0.0f;
    // With 200 full health, 150 left is 0.75 and shows nothing, 100 is 0.5 and shows the light
    // effect, and 60 is 0.3 and shows both. Nothing here switches them off again.
    if (engine::SceneObject* light = effect(0); light && ratio <= kLightDamage) {
        light->SetActive(true);
    }
    if (engine::SceneObject* heavy = effect(1); heavy && ratio <= kHeavyDamage) {
        heavy->SetActive(true);
    }
}

void VehicleEnemyCtrl::Die() {
    if (shot_) StopRoutine(shot_);  // a wreck's shot does not land
    // The stopped routine no longer reaches its own reset of this flag.
    isFitPlayer = false;
    LeaveSpawner();
    // The short delay keeps the vehicle and its children in place while LeaveWreck takes them
    // over.
    GetWorld().Destroy(&Object(), kGoneSeconds);
    PayDeath();
    LeaveWreck();
}

void VehicleEnemyCtrl::LeaveWreck() {
    engine::World& world = GetWorld();
    engine::SceneObject* wreck = world.CreateObject(Object().Name() + " (wreck)");
    wreck->Transform().SetPosition(Transform().Position());
    wreck->Transform().SetRotation(Transform().Rotation());
    // A copy, because SetParent changes the vehicle's child list while the loop runs.
    const std::vector<engine::Transform*> parts = Transform().Children();
    for (engine::Transform* part : parts) {
        const engine::SceneObject& o = part->Object();
        // The HP bar and the engine's sound go with the vehicle.
        if (&o == hpCube.Get() || o.GetComponent<engine::AudioSource>()) continue;
        part->SetParent(&wreck->Transform(), true);
    }
    // The wreck is a separate object with its own timer, so the vehicle's destroy after 0.2 s does
    // not cut the explosion short.
    world.Destroy(wreck, kWreckSeconds);
}
