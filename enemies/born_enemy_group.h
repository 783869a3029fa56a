#pragma once

#include <string>
#include <vector>

#include "enemies/base_born.h"
#include "enemies/road_point.h"
#include "enemies/spawn_list.h"

namespace engine {
template <class T>
class TypeBuilder;
}

/// A road group of soldiers. A free-roam group keeps a few soldiers patrolling its waypoints
/// (child "IsBorn") while the hero is near and removes them when the hero leaves; a mission
/// group (isMession) spawns its roster once, in order, and then tells the game state that the
/// mission has started. Spawned enemies go under the child "Npc".
class BornEnemyGroup : public BaseBorn {
  public:
    /// One row: free-roam groups use row r at crime level r; mission groups spawn every row.
    struct BornEnemyConfig {
        int lv = 0;                      ///< label
        std::vector<std::string> enemy;  ///< templates by name
        int enemyCount = 0;              ///< how many

        static void Describe(engine::TypeBuilder<BornEnemyConfig>& t);
    };

    int cirmeLv = 0;                                      ///< row in use (the crime level)
    std::vector<BornEnemyConfig> bornEnemyConfig;         ///< rows, or the mission roster
    bool initNpc = false;                                 ///< active (the hero is near)
    std::vector<engine::Handle<RoadPoint>> roadTaskList;  ///< spawn point candidates
    SpawnList enemyList;                                  ///< spawned and still listed
    engine::Handle<engine::SceneObject> player;           ///< the hero
    engine::Handle<engine::SceneObject> carBornTrans;     ///< spawn position (mission: authored)
    float disPlayerActive = 25.0f;                        ///< activation radius
    bool isMession = false;                               ///< a mission group

    /// Starts the group's routine (again: a second routine); missions call it after
    /// adjusting the roster.
    void Start() override;
    /// Marks the group active.
    void SetActiveTrue() { initNpc = true; }
    /// Marks it inactive and destroys every soldier it spawned.
    void SetActiveFalse();
    /// Chooses carBornTrans from roadTaskList: first an unseen point, then seen ones nearer to
    /// the hero; none when every point is seen.
    void ChooseSpawnPoint();
    /// Enemies of the group still alive (drops the entries of destroyed ones first); the
    /// mission logic waits for 0.
    int EnemyCount() {
        PruneGone(enemyList);
        return static_cast<int>(enemyList.size());
    }
    /// Takes a dying or disabled enemy out of enemyList.
    void RemoveEnemy(engine::SceneObject* enemy) { RemoveFrom(enemyList, enemy); }

    static void Describe(engine::TypeBuilder<BornEnemyGroup>& t);

  private:
    engine::Routine InitNpc();
    engine::Routine InitNpcMession();
    bool HeroWithin(float radius) const;
    // Spawns one patroller at the chosen point; false when its template cannot be made.
    bool SpawnPatroller();
    // True when the row names a template (else reported once).
    bool NamesTemplates(size_t row) const;
    engine::SceneObject* SpawnAt(const std::string& templateName, size_t row,
                                 const glm::vec3& position);
    // Puts a spawned enemy under "Npc" and lists it.
    void Adopt(engine::SceneObject& enemy);

    engine::SceneObject* isBorn_ = nullptr;  // child "IsBorn": the waypoints
    engine::SceneObject* npc_ = nullptr;     // child "Npc": parent of the spawned enemies
};
