#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/tween/tween.h"

class ArticalTag;
class BornEnemyGroup;
class TrafficCar;

namespace engine {
class NavMeshAgent;
class Renderer;
class Rigidbody;
class SceneObject;
template <class T>
class TypeBuilder;
}  // namespace engine

/// Makes a traffic car destructible and takes it away once unseen: hits ("BeAttack") show the
/// four damage effects of the child "Export" as its health falls; at 0 the car is thrown by a
/// random push and pays experience and crime. The car is destroyed once it has been out of sight
/// for hideTime seconds, or hideTime seconds after its destruction, seen or not. Registers with
/// the game manager's car list, which the brute grabs from. A car the brute picks up stops
/// driving for good, never despawns while in his hand and never joins the car list again;
/// thrown, it is wrecked by the first thing it strikes.
class CarCtrl : public engine::Component {
  public:
    /// Health ratios at or below which the "Export" effects 0, 1, 2 and 3 show.
    static constexpr float kEffectAt[4] = {0.6f, 0.4f, 0.2f, 0.0f};
    /// Seconds after the first update at which the car joins the game manager's car list.
    static constexpr float kRegisterDelay = 0.5f;
    /// Scale of the death push.
    static constexpr float kPushScale = 10000.0f;

    int defcultHP = 100;                            ///< health when enabled
    int HP = 0;                                     ///< health now
    bool isShakeBeattack = true;                    ///< shakes when hit
    int cirmeValue = 3;                             ///< crime gained when destroyed
    int expValue = 1;                               ///< experience gained when destroyed
    engine::Handle<BornEnemyGroup> bornEnemyGroup;  ///< the group whose list holds it, if any
    float hideTime = 5.0f;                          ///< seconds unseen (or dead) before removal
    bool isBeLook = false;                          ///< a camera sees the car
    float desTime = 0.0f;                           ///< seconds counted towards removal

    /// A hit of `damage`; ignored once the car is destroyed.
    void BeAttack(int damage);
    /// True while the car has health left.
    bool Alive() const { return HP > 0; }
    /// Taken into a hand (`held` true) or let go: a picked-up car never drives again.
    void BeHeld(bool held);
    /// True while the car is in a hand.
    bool Held() const { return held_; }

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDisable() override;
    void OnBecameVisible() override;
    void OnBecameInvisible() override;
    void OnCollisionEnter(engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;

    static void Describe(engine::TypeBuilder<CarCtrl>& t);

  private:
    void Register();
    void ShowDamage(float ratio);
    void Wreck();
    // Seen by a camera: through the object's own renderer hooks, or any renderer below it.
    void WatchRenderers();
    // A thrown car is wrecked by the first solid thing it strikes, other than its thrower.
    void Struck(const engine::Collider& other);

    engine::SceneObject* export_ = nullptr;  // child "Export": the four damage effects
    TrafficCar* driver_ = nullptr;
    engine::NavMeshAgent* agent_ = nullptr;
    engine::Rigidbody* body_ = nullptr;
    ArticalTag* tag_ = nullptr;
    std::vector<engine::Handle<engine::Renderer>> renderers_;
    bool sawRenderer_ = false;  // some renderer below was visible at the last check
    bool pushPending_ = false;  // destroyed: the death push goes at the next fixed step
    engine::Tween shake_;       // the shake of the last hit
    bool held_ = false;         // in a hand now
    bool caught_ = false;       // picked up once: it no longer drives nor counts as traffic
};
