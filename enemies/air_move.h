#pragma once

#include <string>

#include "enemies/blood_bar_enemy.h"
#include "platform/engine/math.h"
#include "platform/engine/routine.h"

class BornEnemySystem;
namespace engine {
struct RaycastHit;
}

/// The armed helicopter: flies at the hero without navigation, keeps within a height band
/// above it (climbing over what is ahead, circling the hero over buildings), points its nose at
/// it and fires a rapid gun while it is in range. Shot down, it pays once, falls and blows up.
/// It is never despawned by distance.
class AirMove : public BloodBarEnemy {
  public:
    engine::Handle<BornEnemySystem> bornEnemySystem;  ///< the crime-level spawner (or none)
    engine::Handle<engine::SceneObject> moveTargetr;  ///< flown at and faced: the hero
    float disPlayer = 18.0f;      ///< horizontal distance to the hero where it stops approaching
    float height = 5.0f;          ///< clearance above ground (not buildings) it does not go below
    glm::vec2 plyerHeight{0.0f};  ///< x = lowest, y = highest height above the hero
    float disBuildingHeight = 18.0f;       ///< climbs while a roof is closer than this below
    int groundLayer = 0;                   ///< physics layer of the ground (must be set)
    int buildingLayer = 0;                 ///< physics layer of buildings (must be set)
    glm::vec2 attackArea{0.0f, 30.0f};     ///< y: the gun's range
    glm::vec2 attackDamage{1.0f, 3.0f};    ///< range of the figure the attack log shows
    float attackFrequencyDefacult = 0.2f;  ///< seconds between shots
    engine::Handle<engine::SceneObject>
        fitCtrl;  ///< gun-fire effect, on while the hero is in range
    std::string
        fitCtrlPath;  ///< child path of fitCtrl when it is not set (a nested visual's child)
    float fallSeconds = 3.0f;     ///< longest fall of a shot-down helicopter before it blows up
    std::string fallEffectPath;   ///< child switched on while it falls (smoke and fire), or none
    std::string crashEffectPath;  ///< child switched on where it crashes (the explosion), or none
    float wreckSeconds = 2.0f;    ///< how long the wreck stays after the crash

    /// Takes damage; shot down at 0 (later hits are ignored).
    void BeAttack(int damage) override;
    /// Shot down: pays experience and crime once, leaves the lists and falls.
    void Die() override;
    /// Remembers the crime-level spawner that made it.
    void SetInfo(BornEnemySystem* system);
    /// True once it has been shot down.
    bool IsDown() const { return down_; }

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Describe(engine::TypeBuilder<AirMove>& t);

  private:
    enum class Below { NearGround, HighAboveGround, OverBuilding };

    // Runs the gun for this frame.
    void Gun(const glm::vec3& heroPosition, float dt);
    void Fire(const glm::vec3& heroPosition);
    // One physics step of flight.
    void PlaneMove(float dt);
    // Something of the ground or building layers within 2 units along the nose.
    bool ForwardBuilding();
    // The three downward looks; circles and climbs over buildings as it goes.
    Below DownHasBuilding(float dt);
    // What a downward hit means; over a building it climbs (roof near) and circles the hero.
    Below Classify(const engine::RaycastHit& hit, bool building, float dt);
    bool IsBuilding(const glm::vec3& origin, const engine::RaycastHit& hit);
    uint32_t FlightMask();
    // One physics step of the fall after being shot down.
    void Fall(float dt);
    void Crash();
    void SetFit(bool active);
    void SetChildActive(const std::string& path, bool active);
    void LeaveLists();
    void Lock(bool onlyHeightAndTurn);

    glm::vec3 targetMovePos{0.0f};  // the position being computed for this physics step
    float attackFrequency = 0.0f;   // countdown to the next shot
    float fallSpeed_ = 0.0f;
    float fallTime_ = 0.0f;
    bool down_ = false;
    bool crashed_ = false;
    bool registered_ = false;
};
