#pragma once
// What both forms of the brute do with the object in hand: take it out of the physics while
// it is held, and give it back a body when it is let go or thrown.

#include <vector>

#include <glm/vec3.hpp>

namespace engine {
class SceneObject;
class World;
}  // namespace engine

class ArticalTag;

namespace HeldThing {

/// Parents `thing` to `hand` at the local pose its ArticalTag gives (position `localPos`),
/// switches its colliders and body off so it rides the hand, clears its isGrabable and takes
/// it out of the enemy and car registries (a held car is no longer a target). A still prop
/// (a street pole drawn by the city's batches) leaves its batches and draws on its own. The
/// object is told "BeHeld" true, so that what drives it (a traffic car) lets go.
void Hold(engine::SceneObject& thing, engine::SceneObject& hand, const glm::vec3& localPos);
/// Detaches `thing` at its world pose and gives it a simulated body (added when it has none)
/// with its colliders on again and every constraint freed; tells it "BeHeld" false.
void Release(engine::SceneObject& thing);
/// Release plus the push `force` (one fixed step, as on a body of unit mass: a car flies as
/// far as a pole), marked flying so that it hurts what it hits, passing through `thrower`,
/// and destroyed `lifetime` seconds later.
void Throw(engine::SceneObject& thing, engine::SceneObject& thrower, const glm::vec3& force,
           float lifetime);
/// The nearest object within `reach` of `from` whose ArticalTag is grabbable, leaving out
/// `self` and what lies below it; null when none. `scratch` is reused between calls.
engine::SceneObject* NearestGrabbable(engine::World& world, const engine::SceneObject& self,
                                      const glm::vec3& from, float reach,
                                      std::vector<ArticalTag*>& scratch);
/// The only child of `hand`, or null when it holds none or several.
engine::SceneObject* OnlyChild(engine::SceneObject& hand);
/// A new point "HoldPoint" on the right hand of the first animator below `hero` (on `hero`
/// itself, at chest height in front, when there is no hand), so the hand's own bones never
/// count as held objects.
engine::SceneObject* MakeHandPoint(engine::SceneObject& hero);
/// Sends "BeAttackTerminates" to `thing` and each of its ancestors (a torn-off gun barrel
/// finishes the tank whose controller sits above its turret).
void TearOff(engine::SceneObject& thing);

}  // namespace HeldThing
