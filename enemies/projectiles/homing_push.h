#pragma once
// The homing of rockets and mech shells: each frame the body stops and is pushed along its
// nose, harder as time goes on, while 0.7 s turns bring the nose round to the target; within
// 5 units the target is dropped and the body flies straight on.

#include "platform/engine/handle.h"
#include "platform/tween/tween.h"

namespace engine {
class Rigidbody;
class SceneObject;
}  // namespace engine

namespace Projectiles {

class HomingPush {
  public:
    /// Distance at which the target is dropped.
    static constexpr float kDropDistance = 5.0f;

    /// One frame of `body` (on object `mover`) chasing `target` over `dt` seconds; clears the
    /// target when it is near or gone. A missing body does nothing.
    void Step(engine::SceneObject& mover, engine::Rigidbody* body,
              engine::Handle<engine::SceneObject>& target, float dt);
    /// The push factor (1 at start, growing 2 per second while chasing).
    float Force() const { return force_; }

  private:
    bool look_ = false;
    float force_ = 1.0f;
    engine::Tween turn_;
};

}  // namespace Projectiles
