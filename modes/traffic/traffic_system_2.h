#pragma once

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"

namespace engine {
class SceneObject;
template <class T>
class TypeBuilder;
}  // namespace engine

/// A car spawner: every 5 s it puts one car on its path "_01" at the last unseen waypoint before
/// the cameras' view, so that it drives into sight, while its container "Car" holds fewer than
/// three cars.
class TrafficSystem_2 : public engine::Component {
  public:
    /// Cars the container may hold before the spawner waits.
    static constexpr int kMaxCars = 3;
    /// Templates drawn from: the first four at most.
    static constexpr int kTemplatesUsed = 4;

    float m_Radius = 1.0f;                                         ///< size of the editor markers
    std::vector<engine::Handle<engine::SceneObject>> bornTraffic;  ///< markers, not used
    std::vector<std::string> Car;                                  ///< car templates by name

    /// One spawning pass over the path; the new car, or null when none was made.
    engine::SceneObject* SpawnPass();
    /// Live cars in the container.
    int CarCount() const;

    void Start() override;

    static void Describe(engine::TypeBuilder<TrafficSystem_2>& t);

  private:
    engine::Routine Run();
    // False (reported once) when the path or the templates cannot give a car.
    bool CanSpawn() const;

    engine::SceneObject* path_ = nullptr;       // child "_01": the waypoints in order
    engine::SceneObject* container_ = nullptr;  // child "Car": parent of the live cars
};
