#pragma once
// The weapon emitter: the flying hero's guns and missile pods, the mech suit's cannon and the
// soldiers' muzzles. It creates rounds from the current weapon kind with their flash, shell
// and recoil, fires automatically while held, and launches missile salvos.

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/world.h"

namespace engine {
template <class T>
class TypeBuilder;
class Animator;
class Rigidbody;
}  // namespace engine

class projectileActor : public engine::Component {
  public:
    /// One weapon kind.
    struct projectile {
        std::string name;                 ///< label shown to designers
        engine::TemplateRef bombPrefab;   ///< the round (a template with a physics body)
        engine::TemplateRef muzzleflare;  ///< the flash
        float min = 1.0f;                 ///< least launch force
        float max = 1.0f;                 ///< greatest launch force
        bool rapidFire = false;           ///< fires on its own while held
        float rapidFireCooldown = 0.1f;   ///< seconds between automatic rounds
        bool shotgunBehavior = false;     ///< also fires pellets from shotgunLocator
        int shotgunPellets = 0;           ///< pellets per shot (at most the locators there are)
        engine::TemplateRef shellPrefab;  ///< the spent shell
        bool hasShells = false;           ///< ejects a shell per round

        static void Describe(engine::TypeBuilder<projectile>& t);
    };

    using ObjectRef = engine::Handle<engine::SceneObject>;

    ObjectRef spawnLocator;             ///< where rounds start and which way they fly (self)
    ObjectRef spawnLocatorMuzzleFlare;  ///< where the flash appears (self when empty)
    ObjectRef shellLocator;             ///< where shells appear (self when empty)
    engine::Handle<engine::Animator> recoilAnimator;  ///< gets "recoil_trigger" per round
    std::vector<ObjectRef> shotgunLocator;            ///< extra muzzles of spread shots
    std::vector<projectile> bombList;                 ///< the weapon kinds
    int bombType = 0;                                 ///< index of the current kind
    float rapidFireDelay = 0.0f;        ///< added to the kind's cooldown for automatic fire
    bool CameraShake = true;            ///< shake the camera per missile of a salvo
    ObjectRef CameraShakeCaller;        ///< the object that answers "ShakeCamera"
    bool firing = false;                ///< held down: automatic kinds keep firing
    bool swarmMissileLauncher = false;  ///< a swarm pod (sets the burst count at start)
    bool Torque = false;                ///< spin salvo missiles as they turn to the target
    float Tor_min = 0.0f;               ///< least spin
    float Tor_max = 0.0f;               ///< greatest spin
    bool isPlayer = false;              ///< rounds belong to the hero (they spare the hero)
    int fitPower = 0;                   ///< damage base handed to each round
    int FeiDanCount = 10;               ///< missiles per salvo

    /// Sets `firing` and fires one round at once.
    void FireStart();
    /// Clears `firing` and the automatic-fire timer.
    void FireEnd();
    /// Fires one round of the current kind (with flash, shell, recoil and pellets).
    void Fire();
    /// Fires a missile salvo at a scene object, then calls `actionCo` (may be empty).
    void FireFeiDanStart(engine::SceneObject* target, std::function<void()> actionCo);
    /// Fires a missile salvo at a world point, then calls `actionCo` (may be empty).
    void FireFeiDanStart(const glm::vec3& position, std::function<void()> actionCo);
    /// Chooses the weapon kind by index (an index outside the kinds is refused with a log line).
    void SetFitType(int value);
    /// Steps through the kinds by `value`, wrapping below 0 to the last and past the last to 0.
    void Switch(int value);
    /// The current kind, or null when bombType names none.
    const projectile* Current() const;
    /// The spread index of missile k (1..count) of a salvo of `count`: −4…5 for 10.
    static int SpreadIndex(int k, int count);
    /// Seconds gathered towards the next automatic round.
    float FiringTimer() const { return firingTimer_; }

    void Start() override;
    void Update() override;

    static void Describe(engine::TypeBuilder<projectileActor>& t);

  private:
    struct SalvoAim {
        engine::Handle<engine::SceneObject> target;
        glm::vec3 point{0.0f};
        bool hasTarget = false;
    };

    engine::Transform& Locator(const ObjectRef& locator) const;
    /// Creates the kind's flash, shell and recoil of one shot; `flareRotation` turns the flash.
    void ShotEffects(const projectile& kind, const glm::quat& flareRotation);
    /// Creates a round of `kind` at `at` and pushes it along at's forward by `scale` × force.
    engine::SceneObject* Launch(const projectile& kind, engine::Transform& at, float scale);
    /// The pellets of a spread shot from the first shotgunPellets locators.
    void FirePellets(const projectile& kind);
    engine::Routine FeiDan(SalvoAim aim, std::function<void()> actionCo);
    engine::Routine Guide(engine::Handle<engine::Rigidbody> missile, SalvoAim aim);
    void ReportNoKind();

    float firingTimer_ = 0.0f;
    int burstCount_ = 0;
};
