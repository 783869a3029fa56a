#pragma once
// Work that a service adds to an asynchronous scene load once the scene's objects are built and
// before it becomes active (a navmesh bake, say): the load's progress takes it in and activation
// waits until it is done. A synchronous load asks for none.

#include <functional>
#include <memory>
#include <vector>

namespace engine {

class World;
class SceneObject;

class SceneLoadWork {
  public:
    virtual ~SceneLoadWork() = default;
    /// Share done, 0..1.
    virtual float Progress() const = 0;
    /// True once the scene may become active as far as this work goes.
    virtual bool IsDone() const = 0;
    /// Called once the scene is active; dropping the work unfinished means the load was given up.
    virtual void Finish() {}
};

/// Looks at a loaded, not yet active scene (its detached roots) and returns the work it needs,
/// or null for none.
using SceneLoadContributor = std::function<std::unique_ptr<SceneLoadWork>(
    World& world, const std::vector<SceneObject*>& roots)>;

}  // namespace engine
