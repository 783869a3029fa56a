/*
 * Stateless helpers for moving a hero: they read the camera and the input axes, set the heading
 * and the body, and probe the ground. MainCamera's result can go straight into AxesOf, which takes
 * a null as well, so a scene without a camera still gets axes. AdTimer stands apart as a routine
 * that waits and shows ads in an endless loop.
 */
#include "heroes/hero_motion.h"

#include "ads/ads_bridge.h"
#include "core/game_manager.h"
#include "core/pos_swich.h"
#include "platform/anim/animator.h"
#include "platform/engine/world.h"
#include "platform/input/input.hpp"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/components/camera.h"

namespace HeroMotion {

namespace {
// Frozen X and Z position and every rotation: physics moves the hero's body in Y only.
constexpr int kUprightInY = 122;
}  // namespace

engine::Transform* MainCamera() {
    engine::Camera* main = engine::Camera::Main();
    return main ? &main->Transform() : nullptr;
}

HeroMove::MoveAxes AxesOf(const engine::Transform* camera) {
    if (!camera) return {};
    return HeroMove::MoveAxes::Camera(camera->Forward(), camera->Right(), camera->Up());
}

void TurnToward(engine::Transform& transform, const glm::vec3& direction) {
    glm::vec3 euler = transform.EulerAngles();
    euler.y = Tools::PosSwich::YawOf(direction, euler.y);
    transform.SetEulerAngles(euler);
}

void MakeUpright(engine::Rigidbody* body) {
    if (!body) return;
    body->useGravity = false;
    // 122 is 2 + 8 + 16 + 32 + 64, one bit for each of the five frozen axes. The assignment
    // replaces the whole mask, so constraints set earlier are lost.
    body->constraints = kUprightInY;
}

void SetMechSpeed(int value) {
    engine::SceneObject* mech = BaseMonoManager::GameManager::Instance()->IS.Get();
    if (!mech) return;
    if (auto* animator = mech->GetComponentInChildren<engine::Animator>()) {
        animator->SetInteger("Speed", value);
    }
}

std::optional<glm::vec2> AxesReport(engine::World& world) {
    engine::Input* input = world.GetService<engine::Input>();
    // No report differs from a centred stick, which comes back as (0, 0).
    if (!input) return std::nullopt;
    return glm::vec2(input->GetAxis(engine::InputAxis::Horizontal),
                     input->GetAxis(engine::InputAxis::Vertical));
}

const engine::RaycastHit* HitBelow(engine::World& world, const engine::SceneObject& self,
                                   const glm::vec3& origin, uint32_t mask,
                                   std::vector<engine::RaycastHit>& hits) {
    engine::PhysicsWorld::Of(world).RaycastAll(origin, {0.0f, -1.0f, 0.0f}, hits,
                                               engine::kInfiniteDistance, mask,
                                               engine::QueryTriggers::Ignore);
    for (const engine::RaycastHit& hit : hits) {
        // The pointer leads into `hits`, so it is good only until the caller changes or reuses
        // that vector.
        if (hit.collider && &hit.collider->Object() != &self) return &hit;
    }
    return nullptr;
}

// `isShiPin` is held by reference across the waits, so the flag must outlive the routine.
engine::Routine AdTimer(bool& isShiPin, int achievement) {
    while (true) {
        co_await engine::Wait(60.0f);
        if (isShiPin) {
            isShiPin = false;
            auto& achievements = BaseMonoManager::GameManager::Instance()->Vars().achievementInfos;
            // With 5 achievements, 0 to 4 can be finished; -1 or 5 changes none, though the flag
            // is cleared all the same.
            if (achievement >= 0 && static_cast<std::size_t>(achievement) < achievements.size()) {
                achievements[static_cast<std::size_t>(achievement)].isFinish = true;
            }
        }
        AdsBridge::Instance()->ADSInterstitialShow("无");
    }
}

}  // namespace HeroMotion
