/*
 * Plays a list of moves through a character controller, adding a fall speed it integrates itself.
 * Start looks up the controller, and Update gives it one displacement per frame until the current
 * move's time is up. Fall speed carries over between moves, while the timer and side-hit count
 * start again.
 */
#include "platform/testscenes/scripted_walk.h"

#include "platform/engine/log.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/time.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics_types.h"
#include "platform/render/components/renderer.h"

namespace engine {

void TimedMove::Describe(TypeBuilder<TimedMove>& t) {
    t.Name("TimedMove")
        .Field("direction", &TimedMove::direction)
        .Field("seconds", &TimedMove::seconds);
}

void ScriptedWalk::Describe(TypeBuilder<ScriptedWalk>& t) {
    t.Name("ScriptedWalk")
        .Field("moves", &ScriptedWalk::moves)
        .Field("speed", &ScriptedWalk::speed)
        .Field("gravity", &ScriptedWalk::gravity);
}

void ScriptedWalk::Start() {
    controller_ = GetComponent<CharacterController>();
    if (!controller_)
        Log::Error("ScriptedWalk on \"{}\": there is no CharacterController to walk",
                   ObjectPath(Object()));
}

void ScriptedWalk::Update() {
    // After the last move nothing is applied any more, gravity included.
    if (!controller_ || move_ >= moves.size()) return;
    const float dt = Time::DeltaTime();
    glm::vec3 dir = moves[move_].direction;
    dir.y = 0;
    // A zero direction cannot be normalised; left as it is, it makes the walker stand for that
    // move's time.
    if (glm::dot(dir, dir) > 0) dir = glm::normalize(dir);
    // On the ground a small downward speed keeps pressing the walker to the floor and drops the
    // speed gathered in a fall. In the air, -2 becomes -4 after 0.1 s at the default gravity.
    fall_ = controller_->IsGrounded() ? -2.0f : fall_ + gravity * dt;
    const int flags = controller_->Move((dir * speed + glm::vec3(0, fall_, 0)) * dt);
    if (flags & CollisionFlags::kSides) ++sideHits_;
    elapsed_ += dt;
    // The tolerance keeps rounding in the summed frame times from costing an extra frame.
    if (elapsed_ + 1e-6f >= moves[move_].seconds) {
        // Logged before the resets because the message reads sideHits_.
        LogMoveEnd(move_);
        ++move_;
        elapsed_ = 0;
        sideHits_ = 0;
    }
}

void ScriptedWalk::LogMoveEnd(size_t move) {
    const glm::vec3 p = Transform().Position();
    Log::Info("walker \"{}\": move {} ends at ({:.2f}, {:.2f}, {:.2f}), {}, {}", Object().Name(),
              move + 1, p.x, p.y, p.z, controller_->IsGrounded() ? "grounded" : "in the air",
              sideHits_ > 0 ? "blocked at the side" : "free");
}

}  // namespace engine
