#pragma once
// The humanoid rig as bare bones (scene objects without meshes), facing +Z, arms hanging, with
// the rig's bone names and proportions: for tests, benchmarks and tools that need a skeleton
// without a model.

#include <string>

namespace engine {

class SceneObject;
class World;

/// A root object named `name` with the humanoid bones (and the weapon socket) below it.
SceneObject* BuildStickRig(World& world, const std::string& name);

}  // namespace engine
