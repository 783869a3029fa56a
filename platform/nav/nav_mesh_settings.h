#pragma once
// A scene's navmesh: the agent the navmesh is baked for and the voxel sizes. When the scene
// starts, the colliders and meshes of its static objects are gathered and baked on a worker thread
// (or taken from the cache in the data folder, keyed by a hash of the geometry and these settings).

#include "platform/engine/component.h"
#include "platform/engine/type_builder.h"

namespace engine {

class NavMeshSettings : public Component {
  public:
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f;  ///< degrees
    float cellSize = 0.2f;        ///< metres; about a third of the radius is a good start
    float cellHeight = 0.1f;
    int tileSize = 64;        ///< cells per tile side
    bool waitForBake = true;  ///< the first frame waits (same result every run)

    void Start() override;
    static void Describe(TypeBuilder<NavMeshSettings>& t);
};

}  // namespace engine
