#pragma once
// The laser skills' beam: its lines run from its object along its forward to the first solid
// thing within reach, where its impact shows. The skills start and stop it.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/type_builder.h"
#include "platform/physics/physics_types.h"

namespace engine {
class LineRenderer;
}  // namespace engine

/// A beam that stops at what it hits; its "Impact" child shows only while it hits something,
/// and its "Damage" child (a volume laid along the full reach) is cut to the same length.
class LazerBeam : public engine::Component {
  public:
    float maxLength = 40.0f;  ///< reach in units
    /// How far the beam's length moves before its damage volume is cut again (units).
    static constexpr float kDamageTrimStep = 0.25f;

    /// Switches the beam on.
    void StartLazer();
    /// Switches the beam off.
    void ExcitLazer();
    /// The beam's length as of the last frame.
    float Length() const { return length_; }

    void Awake() override;
    void LateUpdate() override;
    static void Describe(engine::TypeBuilder<LazerBeam>& t);

  private:
    std::vector<engine::LineRenderer*> lines_;  // its children's, living as long as it does
    engine::SceneObject* impact_ = nullptr;     // its own child
    engine::SceneObject* damage_ = nullptr;     // its own child
    std::vector<engine::RaycastHit> hits_;      // reused every frame
    float length_ = 0.0f;
};
