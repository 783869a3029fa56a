#pragma once
// The world's navigation service: the baked navmesh (Detour), path queries and the crowd that
// moves NavMeshAgents. Baking runs on a worker thread; until it is done agents wait. Detour
// stays inside platform/nav: this header is all the game sees.
//
// Each agent type (a soldier, a car) has a navmesh of its own, baked for its size, with its own
// crowd and cache file: NavMesh::Of(world, type). Type 0, the default, is the world's service
// and owns the others.

#include "platform/engine/scene_load_work.h"
#include "platform/nav/nav_geometry.h"
#include "platform/physics/debug_lines.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

class World;
class SceneObject;
class NavMeshAgent;

class NavMesh {
  public:
    /// The navigation of an agent type (0: the default), made on first use.
    static NavMesh& Of(World& world, int agentTypeID = 0);
    /// The navigation of an agent type if it exists, else null.
    static NavMesh* Find(World& world, int agentTypeID = 0);
    /// Every agent type's navigation that exists, the default first.
    static void ForEachType(World& world, const std::function<void(const NavMesh&)>& visit);
    explicit NavMesh(World& world, int agentTypeID = 0);
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    /// The agent type this navmesh is baked for and whose agents it moves.
    int AgentTypeID() const;

    // --- baking ---
    /// Gathers the scene's static colliders now and bakes them on a worker thread, or loads
    /// the bake from the cache in the data folder. `owner` names the scene's settings object
    /// in messages.
    void BakeScene(const NavBakeParams& params, const SceneObject* owner = nullptr);
    /// The same with given geometry.
    void Bake(NavGeometry geometry, const NavBakeParams& params,
              const SceneObject* owner = nullptr);
    /// The same with geometry that other agent types' bakes share (read only, never copied).
    void Bake(std::shared_ptr<const NavGeometry> geometry, const NavBakeParams& params,
              const SceneObject* owner = nullptr);
    /// Bakes for a scene that is loading (or takes the cache at once): the load waits for the
    /// returned work, whose Finish puts the navmesh in place once the scene is active.
    std::unique_ptr<SceneLoadWork> BakeForLoad(std::shared_ptr<const NavGeometry> geometry,
                                               const NavBakeParams& params,
                                               const SceneObject* owner = nullptr);
    /// Blocks until a running bake is done and puts its navmesh in place (not one held for a
    /// scene still loading).
    void WaitForBake();
    /// Bakes again the tile holding a point, from the scene's static colliders as they are now.
    bool RebakeTileAt(const glm::vec3& point);
    /// True while a bake runs.
    bool IsBaking() const;
    /// Progress of the running (or last) bake, 0..1.
    float BakeProgress() const;
    /// True once a navmesh is in place.
    bool IsReady() const;
    /// Number of bakes actually run (loads from the cache do not count).
    int BakesRun() const;
    /// True when the navmesh in place came from the cache.
    bool LoadedFromCache() const;
    /// Number of polygons of the navmesh in place.
    size_t PolygonCount() const;

    // --- queries ---
    /// The nearest point on the navmesh within maxDistance (sideways and up or down).
    bool SamplePosition(const glm::vec3& near, glm::vec3& onMesh, float maxDistance) const;
    /// The corners of the shortest path (replaces `corners`); false when there is none.
    bool CalculatePath(const glm::vec3& from, const glm::vec3& to,
                       std::vector<glm::vec3>& corners) const;
    /// Appends the navmesh's polygon edges (cyan).
    void AppendDebugLines(DebugLines& out) const;

    // --- agents (used by NavMeshAgent) ---
    void Add(NavMeshAgent& agent);
    void Remove(NavMeshAgent& agent);
    bool SetDestination(NavMeshAgent& agent, const glm::vec3& target);
    void ResetPath(NavMeshAgent& agent);
    bool Warp(NavMeshAgent& agent, const glm::vec3& position);
    /// Moves the crowd by dt seconds and writes the agents' objects (the frame does this).
    void UpdateAgents(float dt);
    /// Number of agents on the navmesh.
    size_t ActiveAgentCount() const;
    /// Number of enabled agents (on the navmesh or not).
    size_t AgentCount() const;
    /// Number of agents that have reached their destination.
    size_t AgentsAtGoal() const;

    struct Impl;

  private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
