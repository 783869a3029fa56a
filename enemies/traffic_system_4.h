#pragma once

#include <vector>

#include "enemies/road_point.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"

namespace engine {
class SceneObject;
template <class T>
class TypeBuilder;
}  // namespace engine

/// Keeps choosing the road point where the crime-level spawner's enemies enter: near the
/// hero and out of the cameras' sight. Spawns nothing itself; the spawner reads outPoint.
class TrafficSystem_4 : public engine::Component {
  public:
    float m_Radius = 1.0f;                            ///< size of the editor markers
    engine::Handle<engine::SceneObject> bornTraffic;  ///< parent of the candidate road points
    std::vector<engine::Handle<RoadPoint>> roadList;  ///< the candidates (filled at Start)
    engine::Handle<engine::SceneObject> outPoint;     ///< the chosen entry point (empty at first)
    int count = 0;                                    ///< carried, unused
    bool isS = false;                                 ///< carried, unused

    /// One choosing pass over roadList (the routine runs it every 0.5 s).
    void ChoosePoint();

    void Start() override;

    static void Describe(engine::TypeBuilder<TrafficSystem_4>& t);

  private:
    void CollectRoadPoints();
    engine::Routine Choose();
};
