#pragma once
// A scene's physics settings: gravity and the layer collision matrix, given to the physics
// service while the component is enabled (the defaults come back when it goes).

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/type_builder.h"

#include <vector>

namespace engine {

/// Two layers (0..31) whose objects pass through each other.
struct LayerPair {
    int a = 0;
    int b = 0;
    static void Describe(TypeBuilder<LayerPair>& t);
};

class PhysicsSettings : public Component {
  public:
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    /// The cells of the layer matrix that are off (every other pair collides).
    std::vector<LayerPair> ignoredLayerPairs;

    void OnEnable() override;
    void OnDisable() override;
    static void Describe(TypeBuilder<PhysicsSettings>& t);
};

}  // namespace engine
