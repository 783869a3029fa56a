#pragma once
// What both movement components do alike: the camera axes of a move, turning about the
// vertical, the upright body, the mech suit's speed, the downward probe and the ad timer.

#include <optional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "heroes/move_rules.h"
#include "platform/engine/routine.h"
#include "platform/physics/physics_types.h"

namespace engine {
class Rigidbody;
class SceneObject;
class Transform;
class World;
}  // namespace engine

namespace HeroMotion {

/// The main camera's transform, or null when the scene has none.
engine::Transform* MainCamera();
/// The axes a move takes: the camera's, or the world's without one.
HeroMove::MoveAxes AxesOf(const engine::Transform* camera);
/// Turns `transform` about the vertical to face along `direction` (flattened).
void TurnToward(engine::Transform& transform, const glm::vec3& direction);
/// Gravity off; position frozen in X and Z and every rotation (constraint bits 122).
void MakeUpright(engine::Rigidbody* body);
/// Sets the integer "Speed" of the mech suit the hero stands at or drives (GameManager.IS).
void SetMechSpeed(int value);
/// The named axes of the input service as a joystick report; nothing without the service.
std::optional<glm::vec2> AxesReport(engine::World& world);
/// The first hit straight down from `origin` on the layers of `mask`, leaving out `self`'s
/// own colliders and triggers; null when there is none (`hits` is scratch space).
const engine::RaycastHit* HitBelow(engine::World& world, const engine::SceneObject& self,
                                   const glm::vec3& origin, uint32_t mask,
                                   std::vector<engine::RaycastHit>& hits);
/// The ad timer: every 60 s an interstitial; the first period also clears `isShiPin` and,
/// unless it is -1, finishes achievement `achievement`.
engine::Routine AdTimer(bool& isShiPin, int achievement);

}  // namespace HeroMotion
