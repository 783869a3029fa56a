/*
 * Pushes a body toward its target one frame at a time, re-aiming it by spaced rotation tweens.
 */
#include "enemies/projectiles/homing_push.h"

#include <cmath>

#include "enemies/projectiles/projectile_fx.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/rigidbody.h"

namespace Projectiles {

void HomingPush::Step(engine::SceneObject& mover, engine::Rigidbody* body,
                      engine::Handle<engine::SceneObject>& target, float dt) {
    if (!body) return;
    engine::Transform& self = mover.Transform();
    engine::SceneObject* goal = target.Get();
    if (!goal) {
        target = nullptr;
        body->AddForce(self.Forward() * 500.0f);
        return;
    }
    const glm::vec3 toGoal = goal->Transform().Position() - self.Position();
    if (glm::length(toGoal) < kDropDistance) {
        target = nullptr;
        return;
    }
    force_ += 2.0f * dt;
    // Asks for a turn while the rounded force is even: from 1.5 up to 2.5 it rounds to 2, which at
    // 2 per second lasts 0.5 s.
    if (std::lround(force_) % 2 == 0) look_ = true;
    // Clears the speed of earlier pushes, so the flight follows the present nose.
    Stop(body);
    if (look_ && !turn_.IsActive()) {
        look_ = false;
        turn_ = engine::Tween::Rotate(mover, engine::LookRotation(toGoal), 0.7f);
    }
    body->AddForce(self.Forward() * 200.0f * force_);
}

}  // namespace Projectiles
