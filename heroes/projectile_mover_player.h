#pragma once
// The hero's energy ball in flight: a muzzle flash when it starts, through walls (layer 8)
// as a ghost, and on anything else one burst: the storm of its first impact, the hit effect
// at the contact, the detached children left behind, and the ball gone.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/type_builder.h"
#include "platform/engine/world.h"

namespace engine {
class Rigidbody;
class SphereCollider;
}  // namespace engine

/// Moves with its physics body and bursts on the first contact that is not a wall.
class ProjectileMoverPlayer : public engine::Component {
  public:
    /// The layer of the walls it flies through.
    static constexpr int kPassLayer = 8;
    /// Seconds the extra effect of the first impact lasts.
    static constexpr float kStormSeconds = 10.0f;

    float hitOffset = 0.0f;                ///< distance of the hit effect from the surface
    bool UseFirePointRotation = false;     ///< the hit effect faces back along the flight
    glm::vec3 rotationOffset{0.0f};        ///< fixed Euler rotation of the hit effect, when set
    engine::TemplateRef hit;               ///< the hit effect
    engine::TemplateRef flash;             ///< the muzzle flash
    engine::TemplateRef leightStorm;       ///< the extra effect of the first impact
    engine::Handle<engine::Rigidbody> rb;  ///< its own body (taken at start)
    std::vector<engine::Handle<engine::SceneObject>> Detached;  ///< children left behind
    bool isLisght = true;                                       ///< the extra effect is still due

    /// True once it has burst (it does nothing more until it is gone).
    bool HasBurst() const { return burst_; }

    void Start() override;
    void OnCollisionEnter(engine::Collision& collision) override;
    void OnTriggerExit(engine::Collider& other) override;
    static void Describe(engine::TypeBuilder<ProjectileMoverPlayer>& t);

  private:
    // Turns its sphere into a ghost so that it flies on through a wall.
    void PassThrough();
    // The impact: storm, hit effect, detached children, and the ball destroyed.
    void Burst(const engine::Collision& collision);
    // Places the hit effect at the first contact with the rotation the fields ask for.
    void PlaceHit(const glm::vec3& point, const glm::vec3& normal);

    bool burst_ = false;
};
