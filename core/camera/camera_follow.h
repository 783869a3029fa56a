#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/type_builder.h"

namespace BaseMonoManager::CameraSpece {

/// A direct follow camera: after every frame's updates it orbits its target at a distance
/// and height, turned by its own drags, catching up gradually when it is far away and
/// snapping when near. Its child "BloodFile" (a world-space HP bar) keeps facing the target.
class CameraFollow : public engine::Component {
  public:
    /// The followed object.
    engine::Handle<engine::SceneObject> fllowTarget;
    /// Units moved towards the wanted place per frame while more than 20 units from it.
    float fllowTime = 0;
    /// Distance behind the target.
    float distance = 2;
    /// Height above the target.
    float height = 1.5f;
    /// Base rotation, Euler degrees.
    glm::vec3 slerpRotate{0.0f};
    /// Pitch and yaw added to the base, degrees.
    float rotateX = 0;
    float rotateY = 0;
    /// Pitch limits: x the lowest, y the highest.
    glm::vec2 rotateXmin{-20.0f, 20.0f};
    /// Not used.
    float rotateRange = 30;
    float viewRange = 60;
    /// Multiplier of vertical drags.
    int blockY = 1;
    /// The followed hero flies (the field-of-view rule).
    bool isFly = false;

    /// One drag: as the follow target's, with blockY and isFly.
    void CameraRotate(glm::vec2 d);
    /// The height of its first child minus its own (0 without children).
    float GetHorizontalAngle() const;
    /// Set when disabled, cleared the next time the camera has to catch up.
    bool EnterShowTime() const { return enterShowTime_; }

    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;
    static void Describe(engine::TypeBuilder<CameraFollow>& t);

  private:
    bool enterShowTime_ = false;
};

}  // namespace BaseMonoManager::CameraSpece
