#pragma once
// A scene's navmesh: the agent the navmesh is baked for and the voxel sizes. A scene has one
// per agent type (agentTypeID; 0, the default, for people), kept together on one object so that
// the scene's geometry is gathered once and the bakes run side by side. The colliders and
// meshes of the scene's static objects are baked on a worker thread (or taken from the cache in
// the data folder, keyed by a hash of the geometry and these settings): during an asynchronous
// load of the scene, which activates the scene once the navmesh is ready, or else when the scene
// starts.

#include "platform/engine/component.h"
#include "platform/engine/scene_load_work.h"
#include "platform/engine/type_builder.h"
#include "platform/nav/nav_geometry.h"

namespace engine {

class NavMeshSettings : public Component {
  public:
    int agentTypeID = 0;  ///< the agents whose navmesh this is (their NavMeshAgent::agentTypeID)
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f;  ///< degrees
    float cellSize = 0.2f;        ///< metres; about a third of the radius is a good start
    float cellHeight = 0.1f;
    int tileSize = 64;        ///< cells per tile side
    bool waitForBake = true;  ///< the first frame waits (same result every run)

    /// The bake parameters these settings give.
    NavBakeParams Params() const;
    void Start() override;
    static void Describe(TypeBuilder<NavMeshSettings>& t);
    /// The scene-load contributor: bakes the navmesh of a loaded scene that has settings.
    static std::unique_ptr<SceneLoadWork> BakeOnLoad(World& world,
                                                     const std::vector<SceneObject*>& roots);

  private:
    bool baked_ = false;  // the load or a sibling's Start has seen to the navmesh
};

}  // namespace engine
