#pragma once
// Sends a crowd of agents from a start grid to a goal grid and logs when every one has arrived:
// the navigation part of the PhysicsTest scene. Agents head for the goal's middle; on reaching
// the goal area each takes the free slot farthest from where it came in, so that the first
// ones in do not stand in the way of the rest.

#include "platform/engine/assets.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/type_builder.h"

#include <vector>

namespace engine {

class NavMeshAgent;
class Material;

class CrowdRun : public Component {
  public:
    int count = 50;
    int columns = 5;                    ///< of both grids
    glm::vec3 start{0.0f};              ///< first slot of the start grid
    glm::vec3 goal{10.0f, 0.0f, 0.0f};  ///< first slot of the goal grid
    float spacing = 2.0f;               ///< between goal slots (x by column, z by row)
    float startSpacing = 1.2f;          ///< between start slots
    float speed = 5.0f;
    float radius = 0.35f;
    float stoppingDistance = 0.5f;  ///< how near its slot an agent counts as arrived
    AssetRef<Material> material;    ///< of the agents' capsules

    void Start() override;
    void Update() override;
    /// Agents standing at their goal slot.
    int AtGoal() const;
    static void Describe(TypeBuilder<CrowdRun>& t);

  private:
    glm::vec3 GoalCenter() const;
    glm::vec3 Slot(int index, const glm::vec3& first, float gap) const;
    void AssignSlots();
    std::vector<NavMeshAgent*> agents_;
    std::vector<int> slotOf_;  // per agent, -1 until it reaches the goal area
    std::vector<bool> slotTaken_;
    bool announced_ = false;
};

}  // namespace engine
