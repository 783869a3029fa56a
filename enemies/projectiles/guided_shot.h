#pragma once
// What the homing missile and the web hero's spider shot share: a visible body (child 1),
// a burst (child 0) and a trail (child 2), a target object or point, and the burst that stops
// and hides the shot.

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/type_builder.h"

namespace engine {
class Collider;
class MeshRenderer;
class Rigidbody;
}  // namespace engine

class GuidedShot : public engine::Component {
  public:
    engine::Handle<engine::SceneObject> target;  ///< what it flies to
    glm::vec3 targetPos{0.0f};                   ///< where it flies when there is no target

    /// True once it has burst or been removed.
    bool Burst() const { return burst_; }

    template <class D>
    static void Describe(engine::TypeBuilder<D>& t) {
        t.Field("target", &GuidedShot::target).Field("targetPos", &GuidedShot::targetPos);
    }

  protected:
    /// Fetches the body, the child-1 renderer and the collider.
    void FetchParts();
    /// The target's position, or targetPos when no target was given; false when the target
    /// it was given is gone (nothing to do for it then).
    bool Goal(glm::vec3& goal) const;
    /// Starts a rotation tween of `seconds` facing `goal`.
    void TurnTo(const glm::vec3& goal, float seconds);
    /// Child 0 on, child 2 off, body stopped and removed, mesh hidden.
    void Explode();
    /// Shows or hides the visible body (every mesh of child 1).
    void ShowBody(bool show);

    engine::Rigidbody* body_ = nullptr;
    engine::SceneObject* visual_ = nullptr;  // child 1, which lives as long as the shot
    engine::MeshRenderer* mesh_ = nullptr;
    engine::Collider* collider_ = nullptr;
    bool burst_ = false;
};
