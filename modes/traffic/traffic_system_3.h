#pragma once

#include <string>
#include <vector>

#include "enemies/spawn_list.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"

namespace engine {
class SceneObject;
template <class T>
class TypeBuilder;
}  // namespace engine

/// A pedestrian spawner: every 3 to 5 s it puts one pedestrian on its pavement path "_01" at the
/// last unseen waypoint before the cameras' view, so that it walks into sight, while fewer than
/// `count` of its pedestrians live. Its scans start alternately at the first and at the middle
/// waypoint. Pedestrians go under the child "Npc" and walk the path with the soldiers' ground
/// mover.
class TrafficSystem_3 : public engine::Component {
  public:
    float m_Radius = 1.0f;                                         ///< size of the editor markers
    std::vector<engine::Handle<engine::SceneObject>> bornTraffic;  ///< markers, not used
    std::vector<std::string> npc;                                  ///< pedestrian templates
    SpawnList enemyList;                                           ///< its live pedestrians
    int count = 4;                                                 ///< live pedestrians at most
    bool isS = false;                                              ///< scan from the first waypoint

    /// One spawning pass (isS is left as it was); the new pedestrian, or null.
    engine::SceneObject* SpawnPass();
    /// Takes a pedestrian out of enemyList (nothing when it is not there).
    void RemoveEnemy(engine::SceneObject* pedestrian) { RemoveFrom(enemyList, pedestrian); }

    void Start() override;

    static void Describe(engine::TypeBuilder<TrafficSystem_3>& t);

  private:
    engine::Routine Run();
    bool CanSpawn() const;

    engine::SceneObject* path_ = nullptr;       // child "_01": the waypoints in order
    engine::SceneObject* container_ = nullptr;  // child "Npc": parent of the pedestrians
};
