#pragma once

#include "platform/engine/component.h"

namespace engine {
class SceneObject;
template <class T>
class TypeBuilder;
}  // namespace engine

/// The holder of the city's traffic: in the siege it switches off its children "Traffic_NPC"
/// (pedestrians) and "Traffic_Car" (cars), so only the siege's enemies are on the streets.
class AiBornCenter : public engine::Component {
  public:
    void Start() override;

    static void Describe(engine::TypeBuilder<AiBornCenter>& t);

  private:
    engine::SceneObject* npc_ = nullptr;   // child "Traffic_NPC"
    engine::SceneObject* cars_ = nullptr;  // child "Traffic_Car"
};
