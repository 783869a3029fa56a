/*
 * Holds two components of the same name, told apart by their namespace. The global one only reacts
 * to messages and trigger contacts, passing them on to the game manager or the parent object. The
 * other dresses the hero once in Awake, then in each Update either aims or deals the aura's
 * damage, as the game configuration's isHulk decides.
 */
#include "heroes/player_event.h"

#include "core/game_manager.h"
#include "core/pos_swich.h"
#include "platform/anim/animator.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/physics/collider.h"
#include "platform/render/components/skinned_mesh_renderer.h"

void PlayerEvent::BeAttack(int amount) {
    BaseMonoManager::GameManager::Instance()->HPChange(amount);
    engine::Log::Info("受到了攻击");
}

void PlayerEvent::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag("BuildingCanDestory")) return;
    // A hero without a parent has nobody to tell, so the contact is dropped.
    if (engine::Transform* parent = Transform().Parent()) {
        parent->Object().SendMessage("TriggerEnter", &other.Object());
    }
}

void PlayerEvent::Describe(engine::TypeBuilder<PlayerEvent>& t) {
    t.Name("PlayerEvent");
    t.Method("BeAttack", &PlayerEvent::BeAttack);
}

namespace BaseMonoManager::Player {

void PlayerEvent::Awake() {
    ApplySkin();
}

void PlayerEvent::Start() {
    // The hero's animator is the first one among its children, as its movement reads it.
    heroAnim_ = Object().GetComponentInChildren<engine::Animator>();
}

void PlayerEvent::ApplySkin() {
    ManagerVars::PlayerConfig& player = GameManager::Instance()->Vars().playerConfig;
    const auto& children = Transform().Children();
    // With no skin chosen, the mesh keeps the texture it came with.
    if (!children.empty() && !player.nowUseMarital.Empty()) {
        auto* mesh =
            children.front()->Object().GetComponentInChildren<engine::SkinnedMeshRenderer>();
        std::shared_ptr<engine::Texture> texture = player.nowUseMarital.Get();
        if (mesh && texture) {
            mesh->Material()->SetMainTexture(std::move(texture));
        } else if (mesh) {
            engine::Log::Warn("{}: the worn skin {} cannot be loaded", Object().Name(),
                              player.nowUseMarital.Name());
        }
    }
    // Skins and skills are paired by index, so the loop ends with the shorter list: 5 skins and 3
    // skills check only 0 to 2. It runs even when the texture could not be loaded.
    for (std::size_t i = 0; i < player.skinInfos.size() && i < player.skillInfos_Hulk.size(); ++i) {
        if (player.skinInfos[i].spriteMaritalTexture == player.nowUseMarital) {
            player.skillInfos_Hulk[i].isLock = false;
        }
    }
}

void PlayerEvent::Update() {
    GameManager* manager = GameManager::Instance();
    if (!manager->Vars().gameConfig.isHulk) {
        Aim();
        return;
    }
    // The brute leaves here on frames outside wuDiTime; within it, the aura strikes again each
    // frame.
    if (!manager->wuDiTime) return;
    HitAround("Enemy", kEnemyReach);
    HitAround("Car", kCarReach);
}

void PlayerEvent::HitAround(const char* tag, float reach) {
    const glm::vec3 here = Transform().Position();
    found_.clear();
    GetWorld().FindAllWithTag(tag, found_);
    for (engine::SceneObject* object : found_) {
        // Reach is measured between object positions, not collider surfaces, and the limit itself
        // counts as inside.
        if (glm::distance(object->Transform().Position(), here) <= reach) {
            object->SendMessage("BeAttack", kAuraDamage);
        }
    }
}

void PlayerEvent::Aim() {
    engine::SceneObject* target = GameManager::Instance()->outPos.Get();
    if (target) Tools::PosSwich::RotationAt(&Object(), target);
    // Set every frame, so "IsFit" drops back to false on the first frame without a target.
    if (engine::Animator* animator = heroAnim_.Get()) animator->SetBool("IsFit", target != nullptr);
}

void PlayerEvent::Describe(engine::TypeBuilder<PlayerEvent>& t) {
    t.Name("BaseMonoManager.Player.PlayerEvent");
}

}  // namespace BaseMonoManager::Player
