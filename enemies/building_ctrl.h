#pragma once

#include <glm/vec3.hpp>

#include "platform/engine/component.h"
#include "platform/tween/tween.h"

namespace engine {
class SceneObject;
template <class T>
class TypeBuilder;
}  // namespace engine

/// A breakable building: each "Broken" takes 50 from its blood and shakes its scale; when
/// the blood runs out it falls (its child "DesGroup" of pieces comes on, the crime value rises
/// by 1, its colliders go off). Its BuildingBroken stands it up again later through InitPos.
class BuildingCtrl : public engine::Component {
  public:
    static constexpr int kFullBlood = 450;  ///< blood when standing: nine hits of 50
    static constexpr int kHitDamage = 50;   ///< blood one "Broken" takes

    int blood = kFullBlood;  ///< what the next hits take from; back to full when it falls

    /// A hit: takes 50, shakes the building, and makes it fall at 0 or less. Ignored while
    /// the building lies in pieces (this component is disabled then).
    void Broken();
    /// Falls at once: pieces on, crime +1, colliders off, blood back to full.
    void Brokened();
    /// Stands again: back to the pose recorded at start, colliders on.
    void InitPos();
    /// True while the shake of the last hit runs.
    bool IsShaking() const { return shake_.IsActive(); }

    void Start() override;

    static void Describe(engine::TypeBuilder<BuildingCtrl>& t);

  private:
    void Record();
    void StopShake();
    void SetColliders(bool enabled);

    engine::SceneObject* desGroup_ = nullptr;  // the child "DesGroup" (its pieces)
    glm::vec3 pos_{0.0f};
    glm::vec3 eur_{0.0f};
    glm::vec3 scale_{1.0f};
    bool recorded_ = false;
    engine::Tween shake_;
};
