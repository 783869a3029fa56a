#pragma once
// What the area skills reach: the enemies tagged "Enemy" (soldiers, jeeps, helicopters,
// tanks) and the city's cars around the hero.

#include <vector>

#include "platform/engine/handle.h"
#include "platform/engine/math.h"

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace SkillTargets {

/// What a target is; each kind is pulled by the dark hole its own way.
enum class Kind { Soldier, Jeep, Helicopter, Tank, Car };

/// One target found.
struct Target {
    engine::Handle<engine::SceneObject> object;
    Kind kind = Kind::Soldier;
};

/// Lists reused between searches.
using Scratch = std::vector<engine::SceneObject*>;

/// Fills `out` with the enemies within `radius` of `center` in the order found, then the
/// registered cars within it. Objects already being destroyed are left out.
void Gather(engine::World& world, const glm::vec3& center, float radius, Scratch& scratch,
            std::vector<Target>& out);

}  // namespace SkillTargets
