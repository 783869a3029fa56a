#pragma once
// A hero model that drops out of the physics a while after it appears: its body goes and its
// box turns into a trigger, so it no longer pushes anything.

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/type_builder.h"

namespace engine {
class Animator;
}  // namespace engine

/// Removes its object's body and makes its box a trigger 4 s after it first updates.
class PlayerMeshCtrl : public engine::Component {
  public:
    /// Seconds from the first update until the body goes.
    static constexpr float kDelay = 4.0f;

    engine::Handle<engine::Animator> mesh_Animator;  ///< the model's animator (for the designer)
    bool isFire = false;                             ///< for the designer

    void Start() override;
    static void Describe(engine::TypeBuilder<PlayerMeshCtrl>& t);

  private:
    engine::Routine DropBody();
};
