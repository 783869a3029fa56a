#pragma once
// Drives a weapon in the "WeaponTest" scene: holds the trigger, fires single shots, or fires
// missile salvos at a target, so its rounds and effects can be watched and photographed.

#include "platform/engine/component.h"

namespace engine {
template <class T>
class TypeBuilder;
template <class E>
class EnumBuilder;
}  // namespace engine

class projectileActor;

class WeaponDemo : public engine::Component {
  public:
    /// How the weapon is worked.
    enum class Mode { Hold = 0, Single = 1, Salvo = 2 };

    engine::Handle<projectileActor> weapon;      ///< the emitter it works
    engine::Handle<engine::SceneObject> target;  ///< what salvos aim at (a point ahead without)
    Mode mode = Mode::Hold;                      ///< hold the trigger, single shots or salvos
    float period = 1.0f;                         ///< seconds between single shots or salvos
    float startDelay = 0.0f;                     ///< seconds before it starts
    int bombType = -1;                           ///< weapon kind to choose first (-1: keep)

    void Update() override;
    static void Describe(engine::TypeBuilder<WeaponDemo>& t);

  private:
    float clock_ = 0.0f;
    bool started_ = false;
};

/// Member names of WeaponDemo::Mode.
void DescribeEnum(engine::EnumBuilder<WeaponDemo::Mode>& e);
