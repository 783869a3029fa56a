#pragma once

#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"

namespace engine {
class SceneObject;
template <class T>
class TypeBuilder;
}  // namespace engine

class BuildingCtrl;

/// The fall of a breakable building, on its child "DesGroup" whose children are the pieces.
/// Each time the group comes on, the standing building is hidden, the pieces start again from
/// where they were built and tumble outwards under physics with the dust playing; 5 s later the
/// pieces vanish and 75 s later the building stands again.
class BuildingBroken : public engine::Component {
  public:
    static constexpr float kPiecesFor = 5.0f;   ///< seconds the pieces lie before they vanish
    static constexpr float kRiseAfter = 75.0f;  ///< seconds until the building stands again

    std::vector<glm::vec3> brokenListPos;  ///< the pieces' world positions when created
    float pushSpeed = 11.0f;  ///< outward speed (m/s) of the top pieces as they start to fall
    float tipSpeed = 1.6f;    ///< outward tipping (rad/s) of the top pieces
    float spinSpeed = 0.4f;   ///< largest random spin (rad/s) about each axis of a piece

    /// Hides the pieces (the end of the fall).
    void HidePieces();
    /// Stands the building up again: its parts and meshes back, BuildingCtrl on and reset.
    void StandUp();

    void Awake() override;
    void OnEnable() override;

    static void Describe(engine::TypeBuilder<BuildingBroken>& t);

  private:
    void HideBuilding();
    void ResetPieces();

    engine::Handle<BuildingCtrl> ctrl_;
    std::vector<glm::quat> rotations_;                         // the pieces' rotations, created
    std::vector<engine::Handle<engine::SceneObject>> hidden_;  // building parts it switched off
};
