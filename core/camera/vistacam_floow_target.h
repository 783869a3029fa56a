#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/component.h"
#include "platform/engine/type_builder.h"

namespace BaseMonoManager::CameraSpece {

/// The follow target of the game's virtual cameras: it stands at an offset from the hero
/// (GameManager.Player) after every frame's updates and turns with the player's drags; a drag
/// also steers the main camera's field of view. While the hero drives the mech suit the hero
/// turns with it; while the super laser runs the hero faces where it looks.
class VistacamFloowTarget : public engine::Component {
  public:
    /// Offset from the hero's position.
    glm::vec3 disPlayer{0.0f};
    /// Offset used while driving the mech suit.
    glm::vec3 disIS{0.0f};
    /// Base rotation, Euler degrees.
    glm::vec3 slerpRotate{0.0f};
    /// Pitch added to the base, degrees.
    float rotateX = 0;
    /// Pitch limits: x the lowest, y the highest.
    glm::vec2 rotateXmin{-20.0f, 20.0f};
    /// Yaw added to the base, degrees.
    float rotateY = 0;
    /// Multiplier of vertical drags (-1 inverts the pitch control).
    int isReverse = 1;

    /// One drag (pointer delta x 0.1): turns the target, steers the field of view, and turns
    /// the hero to the view while the super laser runs.
    void CameraRotate(glm::vec2 d);

    void Start() override;
    void LateUpdate() override;
    static void Describe(engine::TypeBuilder<VistacamFloowTarget>& t);

  private:
    void ApplyRotation();
};

}  // namespace BaseMonoManager::CameraSpece
