/*
 * Works out one movement step from a stick reading, a snapshot of the hero's state and a set of
 * axes, keeping nothing between calls. The two step functions share DirectionValue, Flat and
 * FaceAlong, and hand back plain structs; the movement components scale the move by their speeds
 * and the frame time. The functions after them serve ground keeping and the animation parameters.
 */
#include "heroes/move_rules.h"

#include <cmath>

#include <glm/geometric.hpp>

namespace HeroMove {

MoveAxes MoveAxes::Camera(const glm::vec3& forward, const glm::vec3& right, const glm::vec3& up) {
    return {forward, right, up, true};
}

float DirectionValue(float x, float y) {
    // The pull-back test comes first, so it wins over any sideways reading: (0.9, -0.3) gives
    // -180. Further up, (0.5, 0.5) gives 45, and (0.7, 0.9) gives 63 because x is too large to
    // count as straight ahead.
    if (y < -0.2f) return -180.0f;
    if (y > 0.8f && std::fabs(x) < 0.6f) return 0.0f;
    return x * 90.0f;
}

int SpeedLevel(float x, float f) {
    if (x == 0.0f && f == 0.0f) return 0;
    return std::fabs(x) > 0.4f || std::fabs(f) > 0.4f ? 2 : 1;
}

glm::vec3 Flat(const glm::vec3& direction) {
    const glm::vec3 flat(direction.x, 0.0f, direction.z);
    const float length = glm::length(flat);
    // A camera looking straight up or down has almost no flat part; the threshold avoids dividing
    // by it. FaceAlong relies on this exact zero to mean no turn.
    return length > 1e-6f ? flat / length : glm::vec3(0.0f);
}

namespace {

const glm::vec3 kWorldRight(1.0f, 0.0f, 0.0f);
const glm::vec3 kWorldForward(0.0f, 0.0f, 1.0f);
const glm::vec3 kWorldUp(0.0f, 1.0f, 0.0f);

// Turning toward a flattened direction; none when it has no length.
std::optional<glm::vec3> FaceAlong(const glm::vec3& direction) {
    const glm::vec3 flat = Flat(direction);
    if (flat == glm::vec3(0.0f)) return std::nullopt;
    return flat;
}

}  // namespace

CtrlStep PlayerMoveCtrlStep(glm::vec2 stick, const CtrlState& state, const MoveAxes& axes) {
    CtrlStep step;
    const float x = stick.x;
    const float y = stick.y;
    const float z = state.grounded ? 0.0f : -1.0f;
    const bool cruise = state.isFly && state.isFlyCruises;
    // Cruise flight stands in a full forward input, so hasInput stays true and the level is 2 even
    // with the stick at rest.
    const float f = cruise ? 1.0f : y;
    step.dir = DirectionValue(x, y);
    step.hasInput = x != 0.0f || f != 0.0f;
    if (!step.hasInput) {
        step.move = x * kWorldRight + f * kWorldForward + z * kWorldUp;
        return step;
    }
    step.level = SpeedLevel(x, f);
    if (axes.camera) {
        step.camForward = Flat(axes.forward);
        step.move = f * step.camForward + x * axes.right + z * kWorldUp;
        if (cruise) {
            step.face = FaceAlong(axes.forward);
        } else if (!state.isLoackEnemy) {
            // With a target held, face stays empty and the hero moves sideways or back without
            // turning.
            step.face = FaceAlong(step.move);
        }
    } else {
        step.camForward = kWorldForward;
        step.move = x * kWorldRight + 0.4f * f * kWorldForward + z * kWorldUp;
    }
    if (state.isFly) {
        // Flight replaces the move, so the downward z is dropped. In cruise, the default factor 2
        // and a centred stick give a move 4 long along the flattened camera forward; y then climbs
        // along the camera's up.
        step.move = cruise ? 2.0f * (state.isFlyCruisesSpeed * step.camForward +
                                     2.0f * x * axes.right + y * axes.up)
                           : 2.0f * (f * step.camForward + x * axes.right);
    }
    return step;
}

PlayerStep PlayerMoveStep(glm::vec2 stick, const PlayerState& state, const MoveAxes& axes) {
    PlayerStep step;
    const float x = stick.x;
    const float y = stick.y;
    const float z = state.grounded || state.isFly ? 0.0f : -1.0f;
    step.moveDir = DirectionValue(x, y);
    // Either axis moves the hero: keys give readings such as (0, 1) all the time.
    step.moves = x != 0.0f || y != 0.0f || state.isGloding || state.isFly;
    if (!step.moves) {
        step.move = x * kWorldRight + y * kWorldForward + z * kWorldUp;
        step.speedParam = -2.0f;
        return step;
    }
    if (axes.camera) {
        step.camForward = Flat(axes.forward);
        step.move = y * step.camForward + x * axes.right + z * kWorldUp;
        step.face = FaceAlong(step.move);
    } else {
        step.camForward = kWorldForward;
        step.move = x * kWorldRight + 0.4f * y * kWorldForward + z * kWorldUp;
    }
    if (state.isFly) {
        // A climb speed: the step's own frame time scales it once.
        step.move += kWorldUp * state.flayY * 5.0f * state.speed * kFlightTuningFrame;
        // With flayY 1 and speed 5 the line above adds 5 * 5 / 60, about 0.42, to the height;
        // PlayerMove multiplies that by its speeds and the frame time.
        step.speedParam = 2.0f;
        step.moveDir = 0.0f;
    } else {
        step.speedParam = 1.0f;
    }
    if (state.isGloding) {
        // Gliding overrides the walking or flying move, climb included. A centred stick still
        // glides forward, because the camera term has no input factor.
        step.move = state.glodingSpeed * (step.camForward + x * axes.right + y * state.heroUp);
        step.face.reset();
        step.faceCameraPoint = true;
    }
    return step;
}

GroundAction KeepOnGround(std::optional<float> distance) {
    if (!distance) return GroundAction::None;
    return *distance > kSnapHeight ? GroundAction::Fall : GroundAction::Snap;
}

glm::vec3 ClampFall(const glm::vec3& velocity) {
    // The whole vector is replaced, so sideways speed goes too: (4, -140, 0) becomes (0, -130, 0).
    return velocity.y < -kFallClampSpeed ? glm::vec3(0.0f, -kFallResetSpeed, 0.0f) : velocity;
}

float OnGroundPlane(float height) {
    return height < kGroundPlaneHeight ? 0.0f : height;
}

float HulkSpeed(int level, bool holding) {
    if (level > 1) return holding ? 2.0f : 1.0f;
    return static_cast<float>(level);
}

IronAnim IronChangeAnim(int level, float dir, bool flying) {
    IronAnim anim;
    // Pulling back counts as straight ahead here, so it gets multiplier 3, while a direction of 45
    // gets 1.5.
    const float d = dir == -180.0f ? 0.0f : dir;
    anim.speedUp = d == 0.0f ? 3.0f : 1.5f;
    static constexpr float kSpeedOfLevel[3] = {-2.0f, -1.0f, 1.0f};
    anim.speed = flying ? 2.0f : kSpeedOfLevel[level < 0 ? 0 : (level > 2 ? 2 : level)];
    anim.moveDir = flying ? 0.0f : d;
    return anim;
}

}  // namespace HeroMove
