#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "enemies/base_born.h"
#include "enemies/enemy_type.h"
#include "enemies/spawn_list.h"
#include "platform/engine/math.h"

namespace engine {
template <class T>
class TypeBuilder;
}
class TrafficSystem_4;

/// The crime-level spawner: keeps a quota of each enemy kind alive near the hero, the quotas
/// read from one table row per crime level; new enemies enter at the road point that the
/// entry-point chooser designates. In the siege it works on the top row.
class BornEnemySystem : public BaseBorn {
  public:
    /// One cell of the table: what to create for a kind at a level, and how many.
    struct BornE {
        std::string info;        ///< label
        std::string enemyType;   ///< template to create, by name ("PreFabs/...")
        int enemyTypeIndex = 0;  ///< quota: how many of the kind may be alive at once
        ScencePanemlType::EnemyType enemyTypeS = ScencePanemlType::EnemyType::普通敌人;  ///< label

        static void Describe(engine::TypeBuilder<BornE>& t);
    };
    /// One row of the table: serves one crime level.
    struct BornEnemyInfo {
        int guiltyLv = 0;          ///< label
        std::vector<BornE> bornE;  ///< cells by enemy kind (0..4)

        static void Describe(engine::TypeBuilder<BornEnemyInfo>& t);
    };
    /// The table and the live enemies of each kind.
    struct EnemysInfo {
        std::vector<BornEnemyInfo> bornEnemyInfo;  ///< row r serves crime level r + 1 (five rows)
        SpawnList normalEnemyList;                 ///< live soldiers
        SpawnList rPGEnemyList;                    ///< never filled
        SpawnList armoredCarList;                  ///< live armoured cars
        SpawnList armoredHelicopterList;           ///< live helicopters
        SpawnList tankeList;                       ///< live tanks
        float timeJudgeEnemtCount = 5.0f;          ///< pause between two quota passes (s)

        static void Describe(engine::TypeBuilder<EnemysInfo>& t);
    };

    engine::Handle<TrafficSystem_4> bornEnemyTrans;  ///< the entry-point chooser
    EnemysInfo enemysInfo;                           ///< table and live lists

    /// Creates one enemy at the chooser's current point through `create`; false when there is
    /// no point yet.
    bool InitTrans(engine::SceneObject* (BornEnemySystem::*create)(glm::vec3));
    /// Creates one soldier at p (chasing the hero); null when it cannot.
    engine::SceneObject* InsNormalEnemt(glm::vec3 p);
    /// Creates one armoured car behind the camera's line of sight from p.
    engine::SceneObject* InsArmoredCarEnemt(glm::vec3 p);
    /// Creates one helicopter high up and far behind the camera's line of sight from p.
    engine::SceneObject* InsArmoredHelicopterEnemt(glm::vec3 p);
    /// Creates one tank behind the camera's line of sight from p.
    engine::SceneObject* InsTankEnemt(glm::vec3 p);
    /// Takes a dying or disabled enemy out of every list.
    void RemoveEnemy(engine::SceneObject* enemy);
    /// The road point used last (null before the first spawn).
    engine::SceneObject* BornEnemyPoint() const { return bornEnemyPoint_.Get(); }

    void Awake() override;
    void Start() override;

    static void Describe(engine::TypeBuilder<BornEnemySystem>& t);

  private:
    // The quota routine: one pass per timeJudgeEnemtCount seconds for the life of the scene.
    engine::Routine JudgeEnemyCount();
    // Fills one kind up to row_'s quota; `grounded` kinds wait while the hero flies.
    engine::Routine FillKind(int kind, SpawnList& list, const char* tick, bool grounded,
                             engine::SceneObject* (BornEnemySystem::*create)(glm::vec3));
    // The table row for the crime level (applying the siege and the top clamp); -1 at level 0.
    int RowForLevel();
    int Quota(int kind) const;
    // Creates the cell's template at a position and lists it; null (reported once) if it cannot.
    engine::SceneObject* Create(int kind, glm::vec3 position, SpawnList& list);
    // An armoured car or tank: 5 up and 10 behind the camera's line of sight from p.
    engine::SceneObject* InsGroundVehicle(int kind, glm::vec3 p, SpawnList& list,
                                          std::string_view controller);
    glm::vec3 Behind(glm::vec3 p, float distance) const;
    void Tick(const char* line) const;

    engine::Handle<engine::SceneObject> bornEnemyPoint_;
    int row_ = 0;                   // the row of the pass under way
    bool failedKind_ = false;       // the last creation could not make its template
    bool waitingForPoint_ = false;  // the chooser has no point yet (logged once)
};
